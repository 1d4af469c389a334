#pragma once

#include <QString>

class QImage;
class QWidget;

// Picture files of the result windows. Each encodes the picture in memory
// and then creates or replaces the file whole (WriteBinaryFile); when it
// cannot, it throws CFileWriteError naming the file and the reason, and an
// old file of that name stays as it was.

// A BMP of 8 bits per pixel with a 256-entry palette. A picture of more than
// 256 colours is reduced to 256 first.
void SavePaletteBmp(const QImage& picture, const QString& path);

// A baseline JPEG of quality 90 in 24-bit colour.
void SaveJpeg(const QImage& picture, const QString& path);

// The picture as the only content of a metafile of its size: a placeable
// Windows metafile, or an enhanced one when `enhanced`.
void SavePictureMetafile(const QImage& picture, const QString& path, bool enhanced);

// What the widget paints, at its size: a BMP on white.
void SaveWidgetBmp(QWidget& widget, const QString& path);

// What the widget paints, at its size, as metafile records (vector drawing).
void SaveWidgetMetafile(QWidget& widget, const QString& path, bool enhanced);
