#include "platform/CMetafile.h"

#include <stdexcept>

CMetafile::CMetafile(int width, int height) : m_width(width), m_height(height)
{
    if (width < 1 || width > 32767 || height < 1 || height > 32767)
        throw std::invalid_argument("metafile size " + std::to_string(width) + " x " + std::to_string(height)
                                    + " outside 1 to 32767");
}

template <typename T>
void CMetafile::Set(T& current, const T& next)
{
    if (current == next)
        return;
    current = next;
    m_steps.push_back(next);
}

void CMetafile::SetPen(std::uint32_t rgb, int width, EPenStyle style)
{
    Set(m_pen, SPen{rgb & 0xFFFFFF, width < 0 ? 0 : width, style});
}

void CMetafile::SetBrush(std::uint32_t rgb) { Set(m_brush, SBrush{rgb & 0xFFFFFF, false}); }

void CMetafile::SetHollowBrush() { Set(m_brush, SBrush{0, true}); }

void CMetafile::SetFont(const SFont& font) { Set(m_font, font); }

void CMetafile::SetTextColour(std::uint32_t rgb) { Set(m_textColour, STextColour{rgb & 0xFFFFFF}); }

void CMetafile::Line(SPoint from, SPoint to)
{
    if (!m_steps.empty()) {
        if (auto* line = std::get_if<SLine>(&m_steps.back()); line && line->to == from) {
            m_steps.back() = SPolyline{{line->from, line->to, to}};
            return;
        }
        if (auto* polyline = std::get_if<SPolyline>(&m_steps.back()); polyline && polyline->points.back() == from) {
            polyline->points.push_back(to);
            return;
        }
    }
    m_steps.push_back(SLine{from, to});
}

void CMetafile::Polyline(std::vector<SPoint> points)
{
    if (points.size() >= 2)
        m_steps.push_back(SPolyline{std::move(points)});
}

void CMetafile::Polygon(std::vector<SPoint> points)
{
    if (points.size() >= 3)
        m_steps.push_back(SPolygon{std::move(points)});
}

void CMetafile::Rectangle(int left, int top, int right, int bottom)
{
    m_steps.push_back(SRectangle{left, top, right, bottom});
}

void CMetafile::Text(SPoint at, std::string utf8, std::vector<int> advances)
{
    if (!utf8.empty())
        m_steps.push_back(SText{at, std::move(utf8), std::move(advances)});
}

void CMetafile::Bitmap(int x, int y, int width, int height, SMetafileBitmap picture)
{
    std::uint32_t headerSize = 0;
    DeviceIndependentBitmap(picture, headerSize);  // throws on a malformed picture
    m_steps.push_back(SBitmap{x, y, width, height, std::move(picture)});
}

std::vector<char32_t> DecodeUtf8(const std::string& utf8)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(utf8[i + k]);
            ok = (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
        } else {
            out.push_back(cp);
            i += extra + 1;
        }
    }
    return out;
}
