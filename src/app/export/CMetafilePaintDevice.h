#pragma once

#include "platform/CMetafile.h"

#include <QPaintDevice>

#include <memory>

class CMetafilePaintEngine;

// A paint device of width × height pixels at 96 per inch whose painting
// becomes metafile records: what a chart paints on it can be saved as a
// placeable Windows metafile or an enhanced metafile (EncodeWmf, EncodeEmf).
class CMetafilePaintDevice : public QPaintDevice
{
public:
    CMetafilePaintDevice(int width, int height);
    ~CMetafilePaintDevice() override;

    QPaintEngine* paintEngine() const override;

    const CMetafile& Metafile() const { return m_metafile; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    CMetafile m_metafile;
    std::unique_ptr<CMetafilePaintEngine> m_engine;
};
