#pragma once
// What the window tests of the accounts share: prints written to PDF with
// their variables kept, file questions with their filters, and opening a
// window by its menu entry or by its registered name.
#include "printing/report.h"
#include "shell/tf_main_form.h"
#include "ui/form_registry.h"
#include "ui/modal.h"
#include "tests/accounts/cash_fixture.h"
#include "tests/support/main_window.h"
#include "tests/support/report_support.h"

#include <QDateEdit>
#include <QRegularExpression>

// Writes every previewed report to a PDF and keeps the variables and texts.
class PdfOutput : public ReportOutput {
public:
    explicit PdfOutput(QString dir) : m_dir(std::move(dir)) { m_previous = setReportOutput(this); }
    ~PdfOutput() override { setReportOutput(m_previous); }
    void preview(Report &report, const PreparedReport &pages, QWidget *) override
    {
        const QString path = m_dir + QStringLiteral("print%1.pdf").arg(pdfs.size());
        writeReportPdf(pages, path);
        pdfs << path;
        texts << pages.text();
        QMap<QString, QString> v;
        for (const QString &n : report.variableNames()) v.insert(n, report.variable(n));
        vars << v;
    }
    void print(const PreparedReport &, const QString &) override {}
    QStringList pdfs, texts;
    QList<QMap<QString, QString>> vars;

private:
    QString m_dir;
    ReportOutput *m_previous;
};

// Keeps the file questions (before the scripted answers get them) and checks
// that their filters are ones a file dialog understands: "Name (*.ext);;...".
class FileAsks : public Modal::Handler {
public:
    FileAsks() : m_next(Modal::setHandler(this)) {}
    ~FileAsks() override { Modal::setHandler(m_next); }
    void shown(QDialog *dlg) override { m_next->shown(dlg); }
    QString fileName(const Modal::FileAsk &ask) override
    {
        static const QRegularExpression entry(QStringLiteral("^[^()|;]+ \\((\\*\\.[a-z]+)( \\*\\.[a-z]+)*\\)$"));
        QStringList patterns;
        for (const QString &e : ask.filter.split(QStringLiteral(";;"))) {
            const QRegularExpressionMatch m = entry.match(e);
            EXPECT_TRUE(m.hasMatch()) << "filter " << ask.filter.toStdString();
            patterns << m.captured(1);
        }
        filters << patterns.join(QLatin1Char(' '));
        return m_next->fileName(ask);
    }
    QStringList filters; // the patterns offered per question, e.g. "*.xlsx *.xls"

private:
    Modal::Handler *m_next;
};

inline void setDate(QWidget *root, const char *name, const QDate &d) { ui::find<QDateEdit>(root, name)->setDate(d); }

class AccountsWindowTest : public CashTest {
protected:
    // Signs in through the main window and opens the window by its menu entry
    // (group 5), then sets what the sign-in loaded from the parameters.
    void inWindowFromMenu(const char *entry, const char *name, const std::function<void(QDialog *)> &steps,
                          const std::function<void()> &afterSignIn = {})
    {
        TF_MainForm main;
        signInToMain(main, dialogs);
        companyJc = QStringLiteral("海川");
        csHbfh = QStringLiteral("￥");
        if (afterSignIn) afterSignIn();
        ui::click(&main, "menu5_btn");
        dialogs.expect(QLatin1String(name), [steps](QDialog *d) {
            d->grab();
            steps(d);
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(&main, QLatin1String(entry));
        main.grab();
    }
    // Opens the window by its menu entry's name and runs the steps inside it.
    void inWindow(const char *form, const char *name, const std::function<void(QDialog *)> &steps)
    {
        dialogs.expect(QLatin1String(name), [steps](QDialog *d) {
            d->grab();
            steps(d);
            ui::key(d, Qt::Key_Escape);
        });
        openForm(QLatin1String(form));
    }
};
