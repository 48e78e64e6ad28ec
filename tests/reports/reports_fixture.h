#pragma once
// The statistics windows on the posting tests' small book: windows opened
// from their main-window entries, ledger rows of the kinds no posting of
// ours writes yet (transfers, stocktakes, damage ...), and the shown rows of
// a grid as text.
#include "engine/ledger_walk.h"
#include "engine/stock_ledger.h"
#include "shell/tf_main_form.h"
#include "tests/support/main_window.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "tests/support/posting_fixture.h"

#include <QDir>
#include <QFile>

class ReportsTest : public PostingTest {
protected:
    // Signs in as admin through the main window, opens the group and clicks
    // the entry; the steps run in the window it opens (object name `name`),
    // which paints and is closed with Esc.
    void fromEntry(int group, const char *entry, const char *name, const std::function<void(QDialog *)> &steps)
    {
        TF_MainForm main;
        signInToMain(main, dialogs);
        if (afterSignIn) afterSignIn();
        ui::click(&main, QStringLiteral("menu%1_btn").arg(group));
        dialogs.expect(QLatin1String(name), [steps](QDialog *d) {
            d->grab();
            steps(d);
            if (d->isVisible()) {
                d->grab();
                ui::key(d, Qt::Key_Escape);
            }
        });
        ui::click(&main, QLatin1String(entry));
    }
    std::function<void()> afterSignIn;

    // A ledger row as a stock document's posting writes it, walked.
    void stockRow(const QString &flag, const QString &djh, const QString &date, const QString &gSn, const QString &ckSn,
                  double sl, double je, double dj, double zcb = 0)
    {
        StockLedgerRow r;
        r.flag = flag;
        r.djh = djh;
        r.kdrq = date;
        r.gSn = gSn;
        r.gName = text("select g_name from jxc_goods where g_sn=?", {gSn});
        r.gJm = text("select g_jm from jxc_goods where g_sn=?", {gSn});
        r.ckSn = ckSn;
        r.ckName = text("select ck_name from jxc_ckxx where ck_sn=?", {ckSn});
        r.sl = sl;
        r.je = je;
        r.zje = je;
        r.dj = dj;
        r.zcb = zcb;
        r.cbj = sl != 0 ? zcb / sl : 0;
        const qint64 id = insertStockLedgerRow(r);
        recalcGoodsList(QString::number(id), QStringLiteral("0"));
    }
    // Report templates from the program's own set.
    void copyTemplates(const QStringList &names)
    {
        QDir().mkpath(dir() + "report");
        for (const QString &n : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + n, dir() + "report/" + n)) << qPrintable(n);
    }
    // The shown rows of a grid, the fields joined by ' ', rows by '\n'.
    static QString shown(DataGrid *grid, const QStringList &fields)
    {
        const ResultSet rs = grid->rows()->result();
        QStringList lines;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields) cells << rs.text(r, f);
            lines << cells.join(u' ');
        }
        return lines.join(u'\n');
    }
};
