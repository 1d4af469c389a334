/*
 * Checks what opening stored results writes into the lower status row: the run counter in cell 0,
 * the backscatter coefficient in cell 5 and the transmitted fraction in cell 6. Each data row sets
 * whether the single run point has a backscattered distribution, has an absorbed one and ran
 * electrons, and gives the texts expected in cells 5 and 6. openedFile turns those flags into an
 * SResult of one point, builds both status rows and passes them with the progress bar to a
 * CRunStatusView before calling Opened.
 */
#include "app/CRunStatusView.h"
#include "app/CStatusRow.h"
#include "app/StoredRunStatus.h"
#include "run/SResult.h"

#include <QProgressBar>
#include <QtTest>

// The transmitted fraction's cell of the lower status row reads as the
// backscatter coefficient's after a simulation file is opened: a number
// where the file keeps the distributions it comes from, a dash where it does
// not, and nothing at all where no run point ran electrons.
class RunStatusViewTest : public QObject
{
    Q_OBJECT

private slots:
    void openedFile_data()
    {
        QTest::addColumn<bool>("bse");
        QTest::addColumn<bool>("absorbed");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QString>("backscatter");
        QTest::addColumn<QString>("transmitted");
        // The values are expected with seven decimals around a plus-minus sign, so the coefficient
        // 0.30912 set below reads "0.3091200" and its error 0.00462 reads "0.0046200".
        const QString pm = QString::fromUtf8(" \u00b1 ");
        const QString eta = "n : 0.3091200" + pm + "0.0046200";
        const QString t = "T : 0.9276000" + pm + "0.0036649";
        // clang-format off
        QTest::newRow("both distributions")        << true  << true  << true  << eta     << t;
        QTest::newRow("backscattered only")        << true  << false << true  << eta     << "T : -";
        QTest::newRow("absorbed only")             << false << true  << true  << "n : -" << t;
        QTest::newRow("neither, energy loss only") << false << false << true  << "n : -" << "T : -";
        QTest::newRow("no electrons")              << false << false << false << QString() << QString();
        // clang-format on
    }

    void openedFile()
    {
        QFETCH(bool, bse);
        QFETCH(bool, absorbed);
        QFETCH(bool, ran);
        SResult results;
        results.m_count = 1;
        results.m_resultBSE.resize(1);
        results.m_resultAbsE.resize(1);
        results.m_resultELoss.resize(1);
        // Only the energy-loss count decides whether the point ran: the "neither" row still has
        // 1000 here and expects dashes, while the "no electrons" row has 0 and expects every
        // checked cell empty.
        results.m_resultELoss[0].m_nbElectron = ran ? 1000 : 0;
        if (bse) {
            results.m_resultBSE[0].m_nbElectron = 1000;
            results.m_resultBSE[0].m_coefficient = 0.30912;
            results.m_resultBSE[0].m_coefficientError = 0.00462;
        }
        if (absorbed) {
            results.m_resultAbsE[0].m_nbElectron = 1000;
            results.m_resultAbsE[0].m_transmitted = 0.9276;
            results.m_resultAbsE[0].m_transmittedError = 0.0036649;
        }
        auto* bar = new QProgressBar;
        // The lower row's seven cells are indexed from 0, so cell 5 is the one first captioned
        // "n", cell 6 the one captioned "T", and the bar sits in cell 2.
        CStatusRow upper({{"Ready", 200, false}, {"No File", 200}}, 19);
        CStatusRow lower({{"1/1", 50},
                          {"Progress: 0.0%", 100},
                          {QString(), 107, true, bar},
                          {"Elapsed Time: 00:00:00", 130},
                          {"Time Remaining: 00:00:00", 140},
                          {"n", 50},
                          {"T", 50}},
                         22);
        CRunStatusView view(upper, lower, *bar);
        view.Opened(StoredRunStatus(results));
        // The counter "1/1" stays only when a point ran; otherwise the opened file clears it.
        QCOMPARE(lower.Text(0), ran ? QString("1/1") : QString());
        QTEST(lower.Text(5), "backscatter");
        QTEST(lower.Text(6), "transmitted");
    }
};

QTEST_MAIN(RunStatusViewTest)
#include "tst_RunStatusView.moc"
