#include "base/TextFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// iconv between code page 932 and UTF-16LE. Undecodable bytes become U+FFFD; characters the
// code page cannot hold become "?".
class Cp932Converter {
public:
    Cp932Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Cp932Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    // The input converted into a text of `Text` (QByteArray, or QString filled as UTF-16LE),
    // written in place: its size set first to `outputPerInputByte` bytes per byte of input, which
    // holds every conversion done here, and grown only if that falls short. `badInputStep` is the
    // number of input bytes skipped at an invalid or unmappable sequence; `replacement` is written
    // in its place.
    template <typename Text>
    Text Convert(QByteArrayView input, qsizetype outputPerInputByte, int badInputStep, QByteArrayView replacement) {
        constexpr qsizetype unit = sizeof(typename Text::value_type);
        Text out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a kept conversion starts from its initial state
        const auto room = [&](qsizetype written, qsizetype needed) {
            if (out.size() * unit - written < needed) out.resize((written + needed) / unit * 2 + 16);
            return reinterpret_cast<char*>(out.data()) + written;
        };
        out.resize((input.size() * outputPerInputByte + unit - 1) / unit);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = static_cast<size_t>(input.size());
        qsizetype written = 0;
        while (inLeft > 0) {
            char* outPtr = room(written, 1);
            size_t outLeft = static_cast<size_t>(out.size() * unit - written);
            const size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            written = outPtr - reinterpret_cast<char*>(out.data());
            if (rc != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            // EILSEQ or EINVAL (truncated sequence at the end)
            const size_t step = std::min<size_t>(StepAt(in, inLeft, badInputStep), inLeft);
            in += step;
            inLeft -= step;
            std::copy(replacement.begin(), replacement.end(), room(written, replacement.size()));
            written += replacement.size();
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(written / unit);
        return out;
    }

private:
    static size_t StepAt(const char* in, size_t left, int badInputStep) {
        // A UTF-16LE surrogate pair is one character: skip both halves.
        if (badInputStep == 2 && left >= 4) {
            auto hi = static_cast<unsigned char>(in[1]);
            if (hi >= 0xD8 && hi <= 0xDB) return 4;
        }
        return static_cast<size_t>(badInputStep);
    }
    iconv_t cd_;
};

// Opening a conversion takes buffers of tens of kilobytes; rows of lists are converted by the
// thousand, so each thread keeps one of each direction.
QString DecodeCp932(const QByteArray& bytes) {
    thread_local Cp932Converter conv("UTF-16LE", "CP932");
    // A byte gives at most one UTF-16 unit: each character of the code page is in the BMP, and a
    // byte that is none becomes one U+FFFD.
    return conv.Convert<QString>(bytes, 2, 1, QByteArrayView("\xFD\xFF", 2));  // U+FFFD, little-endian
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    return DecodeCp932(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

QByteArray EncodeCp932(const QString& text) {
    thread_local Cp932Converter conv("CP932", "UTF-16LE");
    // A character takes at most two bytes of the code page for the two of UTF-16.
    const QByteArrayView utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return conv.Convert<QByteArray>(utf16, 1, 2, "?");
}

TextFileLines ReadTextLines(const QString& path) {
    TextFileLines result;
    QFileInfo info(path);
    result.exists = info.exists() && info.isFile();
    if (!result.exists) return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return result;
    result.readable = true;
    result.lines = SplitLines(DecodeText(bytes));
    return result;
}

bool WriteCp932Lines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += EncodeCp932(line);
        bytes += "\r\n";
    }
    // Written beside the file and put in its place only when complete, so a failed write leaves
    // the previous file whole.
    QSaveFile file(path);
    // A write that fails only when the buffer is flushed must not be committed either.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
