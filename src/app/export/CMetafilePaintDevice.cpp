/*
 * Presents a CMetafile of fixed pixel size to Qt as a paint device: painters draw through the
 * owned CMetafilePaintEngine, which records into that metafile, and each size and resolution query
 * is answered from the metafile at 96 dots per inch.
 */
#include "app/export/CMetafilePaintDevice.h"

#include "app/export/CMetafilePaintEngine.h"

namespace {
constexpr int Dpi = 96;
}

CMetafilePaintDevice::CMetafilePaintDevice(int width, int height)
    : m_metafile(width, height), m_engine(std::make_unique<CMetafilePaintEngine>(m_metafile))
{
}

CMetafilePaintDevice::~CMetafilePaintDevice() = default;

QPaintEngine* CMetafilePaintDevice::paintEngine() const { return m_engine.get(); }

int CMetafilePaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_metafile.Width();
    case PdmHeight: return m_metafile.Height();
    // Pixels to millimetres at 25.4 mm an inch, truncated: 960 pixels give 960 * 254 / 960 = 254.
    case PdmWidthMM: return m_metafile.Width() * 254 / (10 * Dpi);
    case PdmHeightMM: return m_metafile.Height() * 254 / (10 * Dpi);
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return Dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}
