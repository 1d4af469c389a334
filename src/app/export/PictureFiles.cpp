/*
 * Writes result pictures and rendered widgets as BMP, JPEG and metafile files. BMP goes through
 * QImageWriter into memory, and JPEG hands packed RGB rows to WriteJpeg. Metafile routes build a
 * CMetafile, either one bitmap record or whatever a widget paints on a CMetafilePaintDevice, and
 * encode it with EncodeWmf or EncodeEmf. Each route ends in a single write of the complete bytes.
 */
#include "app/export/PictureFiles.h"

#include "app/export/CMetafilePaintDevice.h"
#include "app/export/WriteJpeg.h"
#include "platform/EncodeEmf.h"
#include "platform/EncodeWmf.h"
#include "platform/WriteBinaryFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QGraphicsView>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>

#include <unordered_map>

namespace {

// Paths reach the file writers in the local 8-bit encoding.
std::string Local(const QString& path) { return path.toLocal8Bit().toStdString(); }

// The picture in 8 bits with exactly 256 palette entries: its own colours
// when there are at most 256 of them, else a reduction to 256.
QImage Palette256(const QImage& picture)
{
    // Colours are indexed in order of first appearance, and alpha is forced opaque so that colours
    // differing only in transparency share an entry. The 257th distinct colour stops the scan, and
    // Qt's own conversion replaces the partial result. A three-colour picture gets indices 0, 1
    // and 2, plus 253 black padding entries.
    QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, int> index;
    QList<QRgb> table;
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    bool fits = true;
    for (int y = 0; y < rgb.height() && fits; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            auto [it, added] = index.emplace(c, static_cast<int>(table.size()));
            if (added) {
                if (table.size() == 256) {
                    fits = false;
                    break;
                }
                table << c;
            }
            out[x] = static_cast<uchar>(it->second);
        }
    }
    if (!fits) {
        indexed = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        table = indexed.colorTable();
    }
    while (table.size() < 256)
        table << qRgb(0, 0, 0);
    indexed.setColorTable(table);
    return indexed;
}

// The image is encoded in memory first and then written whole, so a failed
// write leaves no part of it and an old file of that name as it was.
void WriteImage(const QImage& image, const QString& path, const char* format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // An encoder failure throws before any file is touched.
    if (!writer.write(image))
        throw CFileWriteError("Cannot write \"" + Local(path) + "\": the picture could not be encoded ("
                              + writer.errorString().toStdString() + ").");
    WriteBinaryFile(Local(path), std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
}

// What the widget paints. A graphics view draws its scene item by item,
// smoothed as on the screen, without the window background around it; other
// widgets paint themselves.
void RenderWidget(QPainter& painter, QWidget& widget)
{
    if (auto* view = qobject_cast<QGraphicsView*>(&widget)) {
        painter.setRenderHints(view->renderHints());
        view->render(&painter);
    } else {
        widget.render(&painter);
    }
}

void WriteMetafile(const CMetafile& metafile, const QString& path, bool enhanced)
{
    WriteBinaryFile(Local(path), enhanced ? EncodeEmf(metafile) : EncodeWmf(metafile));
}

}  // namespace

void SavePaletteBmp(const QImage& picture, const QString& path) { WriteImage(Palette256(picture), path, "BMP"); }

void SaveJpeg(const QImage& picture, const QString& path)
{
    // QImage lines may be padded, so rows are copied as exactly width × 3 bytes in R, G, B order:
    // a 5-pixel row is 15 bytes.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        bytes.insert(bytes.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    WriteJpeg(Local(path), rgb.width(), rgb.height(), bytes);
}

void SavePictureMetafile(const QImage& picture, const QString& path, bool enhanced)
{
    SMetafileBitmap bitmap;
    bitmap.width = picture.width();
    bitmap.height = picture.height();
    // An indexed picture, like Palette256's, keeps its palette with alpha dropped and one byte a
    // pixel; any other format becomes 24-bit rows.
    if (picture.format() == QImage::Format_Indexed8) {
        bitmap.bitsPerPixel = 8;
        for (QRgb c : picture.colorTable())
            bitmap.palette.push_back(c & 0xFFFFFF);
        for (int y = 0; y < picture.height(); ++y)
            bitmap.pixels.insert(bitmap.pixels.end(), picture.constScanLine(y),
                                 picture.constScanLine(y) + picture.width());
    } else {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y)
            bitmap.pixels.insert(bitmap.pixels.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    }
    // The bitmap fills the whole metafile from its top-left corner.
    CMetafile metafile(picture.width(), picture.height());
    metafile.Bitmap(0, 0, picture.width(), picture.height(), std::move(bitmap));
    WriteMetafile(metafile, path, enhanced);
}

void SaveWidgetBmp(QWidget& widget, const QString& path)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    // White shows wherever the widget paints nothing.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        RenderWidget(painter, widget);
    }
    WriteImage(image, path, "BMP");
}

void SaveWidgetMetafile(QWidget& widget, const QString& path, bool enhanced)
{
    CMetafilePaintDevice device(widget.width(), widget.height());
    {
        // The painter ends when this scope closes, before the recorded metafile is encoded.
        QPainter painter(&device);
        RenderWidget(painter, widget);
    }
    WriteMetafile(device.Metafile(), path, enhanced);
}
