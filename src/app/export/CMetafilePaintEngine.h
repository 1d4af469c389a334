#pragma once

#include "platform/CMetafile.h"

#include <QPaintEngine>

#include <optional>

// Turns what a painter draws into metafile records, in device pixels: lines
// and open outlines into lines and polylines, filled shapes into polygons
// and rectangles, text into text records with its font, colour and
// direction, images into bitmaps. Transforms are applied here and drawing is
// cut to the painter's clip rectangle (the bounding rectangle of its clip).
// Colours lose their transparency: a fully transparent pen or brush draws
// nothing, any other is drawn opaque.
class CMetafilePaintEngine : public QPaintEngine
{
public:
    explicit CMetafilePaintEngine(CMetafile& target);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    Type type() const override { return User; }

    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override;

private:
    bool SelectPen();    // false: the pen draws nothing
    bool SelectBrush();  // false: the brush fills nothing
    std::optional<QRectF> ClipRect() const;
    void Outline(const QPolygonF& devicePoints, bool closed);
    void Fill(const QPolygonF& devicePoints);

    CMetafile& m_target;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};
