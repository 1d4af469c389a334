/*
 * Turns packed RGB bytes into JPEG bytes in memory through libjpeg and writes them to a file.
 * EncodeJpeg checks the byte count and installs an error handler that long-jumps back into it with
 * libjpeg's message. It then feeds the rows one scanline at a time into a buffer libjpeg
 * allocates, copies the bytes into a vector and frees the buffer on both the normal and the error
 * path. WriteJpeg fixes the quality at 90 and hands the bytes to WriteBinaryFile.
 */
#include "app/export/WriteJpeg.h"

#include "platform/WriteBinaryFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the encoder with the library's message.
struct SErrorManager {
    // First member, so the jpeg_error_mgr pointer libjpeg holds can be cast back to the whole
    // struct in ErrorExit.
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<SErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->back, 1);
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality)
{
    // Example: 4 × 2 pixels need exactly 24 bytes; the product is taken in size_t rather than int.
    if (width <= 0 || height <= 0
        || rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        throw std::invalid_argument("JPEG picture: the pixel bytes do not match its size");

    jpeg_compress_struct info{};
    SErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Nothing with a destructor lives between setjmp and the jumps into it.
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error(std::string("JPEG encoder: ") + errors.message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);  // baseline, not progressive
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row n starts n × width × 3 bytes into the vector; the cast gives libjpeg the non-const
        // row pointer its signature asks for.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    WriteBinaryFile(path, EncodeJpeg(width, height, rgb, 90));
}
