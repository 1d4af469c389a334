#pragma once

struct SDistribution1D;
struct SDistribution2D;

// Copy a whole distribution of a result handle into a run point's record:
// the layout, total and extent, and the first m_count entries of every
// channel list (rows and columns of the x-y grids). The destination's lists
// are resized to the source's count. The source must be laid out.
void CopyDistribution1D(const SDistribution1D& source, SDistribution1D& destination);
void CopyDistribution2D(const SDistribution2D& source, SDistribution2D& destination);
