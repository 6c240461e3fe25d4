#include "PrintOffsets.h"

PrintOffsets GlobalPrintOffsets;
