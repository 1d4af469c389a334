#pragma once

// One run point of the batch: the configuration it belongs to, its number in
// the batch (from 0, which is also its entry in every result vector) and the
// beam it runs with. These are values of the run point; the configuration's
// options keep the start values of its steps.
struct SRunPoint {
    int m_configuration = 0;
    int m_run = 0;
    double m_incidentEnergy_eV = 0.0;
    double m_x_nm = 0.0;
    double m_y_nm = 0.0;
};
