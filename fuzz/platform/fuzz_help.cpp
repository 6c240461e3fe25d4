// Arbitrary bytes as the help file. Aborts when a parsed topic cannot be found by its id, or a
// keyword leads to no topic listing it.
#include "platform/HelpFile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    HelpFile help;
    if (!help.parse(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    if (help.topics().size() > HelpFile::kMaxTopics) {
        std::fprintf(stderr, "more topics than the limit\n");
        std::abort();
    }
    for (const HelpTopic &topic : help.topics()) {
        const HelpTopic *found = help.find(topic.id);
        if (!found || found->id.compare(topic.id, Qt::CaseInsensitive) != 0) {
            std::fprintf(stderr, "topic not found by its id\n");
            std::abort();
        }
    }
    for (const QString &keyword : help.keywords()) {
        if (help.topicsFor(keyword).isEmpty()) {
            std::fprintf(stderr, "keyword without a topic\n");
            std::abort();
        }
    }
    return 0;
}
