#pragma once
// Reading an address list away from the window: a list of tens of megabytes takes seconds, and
// the window must go on painting and let the person give up.

#include "merge/AddressList.h"

class QWidget;

// Reads the file on a thread of its own. When reading takes longer than half a second a window
// modal to `parent` shows how far it has come, with Cancel. Throws AddressListError as
// readAddressListFile does; cancelled() tells a Cancel from a file that cannot be read.
AddressList readAddressListWithProgress(const QString &path, QWidget *parent);
