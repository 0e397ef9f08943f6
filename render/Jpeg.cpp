/*
 * Reads and writes JPEG files through libjpeg, with whole files held in memory. ReadJpeg loads the
 * bytes and Decode turns them into a BGR888 image. A libjpeg error or an early end of data arrives
 * in OnError or OnMessage, which keep the message and longjmp back to the setjmp in Decode or
 * Encode. EncodeJpeg converts the image to BGR888 when needed, lets Encode build the stream in a
 * buffer that libjpeg allocates, then copies and frees it. WriteJpeg stores those bytes through
 * QSaveFile. Every failure becomes an AppError.
 */
#include "render/Jpeg.h"

#include "base/AppError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports errors through this: the message is kept and control jumps back to the
// function that started the work, which has nothing to unwind between there and here.
struct ErrorJump {
    // Must stay the first member: libjpeg keeps only a pointer to it, and the handlers cast that
    // pointer back to the whole ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Set only by OnMessage, so ReadJpeg can tell a truncated file from other failures.
    bool cutShort;
};

void OnError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// A file that ends before its last row is no paper image; the library would only warn and
// fill the rest with grey.
void OnMessage(j_common_ptr info, int level) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    // Negative levels are warnings; every other warning and trace message is dropped without
    // effect.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        error->cutShort = true;
        (*info->err->format_message)(info, error->message);
        std::longjmp(error->jump, 1);
    }
}

QString ReadFailure(const QString& path, const QString& reason) {
    return QStringLiteral("画像ファイル %1 を読み込めません（%2）").arg(QDir::toNativeSeparators(path), reason);
}

// Fills `image` from the JPEG bytes; on failure returns false with `error` filled in. Only plain
// data lives in this frame, so the jump back from libjpeg skips no destructor.
bool Decode(const QByteArray& bytes, QImage& image, ErrorJump& error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    error.manager.emit_message = OnMessage;
    error.cutShort = false;
    // setjmp returns zero when armed and non-zero when a handler jumps back, and then the
    // decompressor is destroyed and the message is left in `error`.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Blue, green, red is Format_BGR888's byte order, so decoded rows go straight into the image's
    // rows.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    // Created only after jpeg_start_decompress, which is when the output width and height are
    // known.
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_BGR888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        std::snprintf(error.message, sizeof error.message, "%s", "out of memory");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool Encode(const QImage& image, int quality, int dotsPerInch, unsigned char** buffer, unsigned long* size, ErrorJump& error) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows `buffer` itself; the caller frees it with free(), as EncodeJpeg
    // does.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    // Defaults are chosen from in_color_space, so that must be set first; the quality then
    // overrides the default tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (dotsPerInch > 0) {
        // Unit 1 means dots per inch in the header; with no `dotsPerInch` the library's default
        // density stays.
        info.density_unit = 1;  // dots per inch
        info.X_density = info.Y_density = static_cast<UINT16>(dotsPerInch);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is non-const although compression only reads the row.
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

QImage ReadJpeg(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw AppError(QStringLiteral("画像ファイル %1 が見つかりません").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly)) throw AppError(ReadFailure(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QImage image;
    ErrorJump error{};
    if (!Decode(bytes, image, error))
        throw AppError(ReadFailure(path, error.cutShort ? QStringLiteral("ファイルが途中で終わっています")
                                                        : QString::fromLocal8Bit(error.message)));
    return image;
}

QByteArray EncodeJpeg(const QImage& image, int quality, int dotsPerInch) {
    // Encode declares three components in blue, green, red order, so any other format is converted
    // first.
    const QImage rows = image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ErrorJump error{};
    const bool encoded = !rows.isNull() && Encode(rows, quality, dotsPerInch, &buffer, &size, error);
    const QByteArray bytes = encoded ? QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size)) : QByteArray();
    // Runs on both outcomes; free() of a null pointer does nothing when Encode never allocated.
    std::free(buffer);
    if (!encoded)
        throw AppError(QStringLiteral("画像を JPEG にできません（%1）").arg(QString::fromLocal8Bit(error.message)));
    return bytes;
}

void WriteJpeg(const QImage& image, const QString& path, int quality) {
    const QByteArray bytes = EncodeJpeg(image, quality);
    QSaveFile file(path);
    // QSaveFile writes elsewhere and replaces the target only on commit, so a failed save leaves
    // the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("画像ファイル %1 を保存できません（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
}
