/*
 * Reads the tagged filer value stream. Private helpers fetch raw bytes and check each count
 * against the bytes left on the device. The typed readers build on those helpers: they read a tag,
 * then its payload. readRootComponent walks one component record in this order: signature,
 * optional prefix, class and component names, property list, then child list. Each property is
 * assigned through the component's published-property lookup, and any child record stops the read
 * with an error. Every failure is raised as a FilerError.
 */
#include "sheet/ComponentRecord.h"
#include "sheet/Filer.h"

#include <QIODevice>

// A sequential device has no fixed size, so m_size is -1 and remaining() falls back to
// bytesAvailable().
FilerReader::FilerReader(QIODevice &in) : m_in(in), m_size(in.isSequential() ? -1 : in.size()) {}

qint64 FilerReader::remaining() const {
    if (m_size < 0)
        return m_in.bytesAvailable();
    // Clamped at 0 so that a position past the recorded size never reports a negative count.
    return std::max<qint64>(0, m_size - m_in.pos());
}

std::uint8_t FilerReader::readByte() {
    char byte;
    if (m_in.read(&byte, 1) != 1)
        throw FilerError::readError();
    return std::uint8_t(byte);
}

QByteArray FilerReader::readBytes(qint64 count) {
    // Checked before allocating: a length field can claim gigabytes in a file of a hundred bytes.
    if (count < 0 || count > remaining())
        throw FilerError::readError();
    QByteArray bytes = m_in.read(count);
    // The count has already been checked against remaining(), but the device may still deliver
    // fewer bytes, so the length is checked again.
    if (bytes.size() != count)
        throw FilerError::readError();
    return bytes;
}

std::uint32_t FilerReader::readUInt32() {
    const QByteArray b = readBytes(4);
    return std::uint32_t(std::uint8_t(b[0])) | std::uint32_t(std::uint8_t(b[1])) << 8 |
           std::uint32_t(std::uint8_t(b[2])) << 16 | std::uint32_t(std::uint8_t(b[3])) << 24;
}

FilerValueTag FilerReader::peekTag() {
    char byte;
    if (m_in.peek(&byte, 1) != 1)
        throw FilerError::readError();
    return FilerValueTag(std::uint8_t(byte));
}

bool FilerReader::endOfList() {
    return peekTag() == FilerValueTag::vaNull;
}

void FilerReader::expectTag(FilerValueTag tag) {
    if (FilerValueTag(readByte()) != tag)
        throw FilerError::invalidValue();
}

std::int32_t FilerReader::readIntegerAfter(FilerValueTag tag) {
    switch (tag) {
        case FilerValueTag::vaInt8:
            return std::int8_t(readByte());
        case FilerValueTag::vaInt16: {
            const QByteArray b = readBytes(2);
            // Little-endian, then sign-extended through int16. For example, the bytes FE FF give
            // 0xFFFE, which is -2.
            return std::int16_t(std::uint16_t(std::uint8_t(b[0]) | std::uint8_t(b[1]) << 8));
        }
        case FilerValueTag::vaInt32:
            // The unsigned value is reinterpreted as two's complement, so 0xFFFFFFFF reads as -1.
            return std::int32_t(readUInt32());
        default:
            throw FilerError::invalidValue();
    }
}

std::int32_t FilerReader::readInteger() {
    return readIntegerAfter(FilerValueTag(readByte()));
}

QByteArray FilerReader::readString() {
    switch (FilerValueTag(readByte())) {
        case FilerValueTag::vaString:
            // readByte is unsigned, so the short form's length is always in the range 0..255.
            return readBytes(readByte());
        case FilerValueTag::vaLString:
            return readBytes(readUInt32());
        default:
            throw FilerError::invalidValue();
    }
}

QByteArray FilerReader::readBinary(qint64 maxLength) {
    expectTag(FilerValueTag::vaBinary);
    const qint64 length = readUInt32();
    // A length that is over maxLength and also past the end of the data falls through to
    // readBytes, which throws a read error rather than an invalid-value error.
    if (length > maxLength && length <= remaining())
        throw FilerError::invalidValue();  // a length past the end stays a read error
    return readBytes(length);
}

QByteArray FilerReader::readShortName() {
    return readBytes(readByte());
}

void FilerReader::readPrefix() {
    // An inheritance prefix: a byte F0..FF whose low bits are flags; flag 2 adds a child position.
    if (std::uint8_t(peekTag()) >= 0xF0) {
        // Only flag bit 2 has a payload. The other flag bits are read and ignored.
        const std::uint8_t flags = readByte() & 0x0F;
        if (flags & 2)
            readInteger();
    }
}

void FilerReader::readRootComponent(FilerComponent &component) {
    if (readBytes(4) != QByteArrayView("TPF0"))
        throw FilerError::invalidFormat();
    readPrefix();
    readShortName();  // the class name: the caller created the object, so it is not looked up
    component.setComponentName(readShortName());
    // endOfList only peeks, so the loop stops on the 0 terminator without consuming it;
    // readListEnd then consumes it. Running out of input here throws a read error.
    while (!endOfList())
        readProperty(component);
    readListEnd();
    while (!endOfList())
        readChild();
    readListEnd();
    // loaded() is reached only after both lists have closed; any error before that skips it.
    component.loaded();
}

void FilerReader::readProperty(FilerComponent &component) {
    const QByteArray path = readShortName();
    const QList<QByteArray> parts = path.split('.');
    FilerObject *object = &component;
    // A dotted path such as "A.B.C" steps through A and B as object properties and sets C on the
    // last object reached. An unknown step gives noProperty, while a non-object step or a null
    // object gives invalidPath.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const FilerObject::PropertyKind kind = object->publishedProperty(parts[i]);
        if (kind == FilerObject::PropertyKind::None)
            throw FilerError::noProperty();
        FilerObject *next =
            kind == FilerObject::PropertyKind::Object ? object->objectProperty(parts[i]) : nullptr;
        if (!next)
            throw FilerError::invalidPath();
        object = next;
    }
    const QByteArray &name = parts.last();
    switch (object->publishedProperty(name)) {
        case FilerObject::PropertyKind::Integer:
            object->setInteger(name, readInteger());
            return;
        case FilerObject::PropertyKind::String:
            object->setString(name, readString());
            return;
        case FilerObject::PropertyKind::Object:
            // The value would be a reference to another component; none exists in this program.
            throw FilerError::invalidValue();
        case FilerObject::PropertyKind::None:
            // A name that is not published is offered to the component's own reader, which takes
            // the value off the stream itself. If it declines, the read fails with noProperty.
            if (!object->readDefinedProperty(name, *this))
                throw FilerError::noProperty();
            return;
    }
}

void FilerReader::readChild() {
    // No component class is registered for children, so a child record always fails once its
    // class name has been read.
    readPrefix();
    const QByteArray className = readShortName();
    throw FilerError::classNotFound(QString::fromLatin1(className));
}
