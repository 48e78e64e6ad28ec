/*
 * A print-preview dialog and the screen report output. ReportPreview stacks every page of a
 * PreparedReport in a scroll area, each page rendered as an image at the screen's DPI times the
 * zoom. Buttons and keys move between pages and change the zoom, and the status label follows the
 * page under the scroll position. Printing goes through a QPrintDialog whose output-file button
 * uses the program's own file dialog; printReportPages prints without a dialog.
 * installScreenReportOutput registers one static ScreenOutput, so a Report's preview and print
 * calls land in these functions.
 */
#include "ui/report_preview.h"
#include "printing/report_pages.h"

#include "ui/file_start.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

ReportPreview::ReportPreview(Report &report, const PreparedReport &pages, QWidget *parent)
    : QDialog(parent), m_report(report), m_pages(pages)
{
    setWindowTitle(pages.title.isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - %1").arg(pages.title));
    resize(960, 720);
    auto *top = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const auto button = [&](const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        // With autoDefault off, none of the toolbar buttons becomes the dialog's default, so Enter
        // does not click one.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("打印(&P)"), [this] { printPages(); });
    button(QStringLiteral("导出PDF"), [this] { exportPdf(); });
    // The zoom steps by a factor of 1.25 and setZoom clamps it. From 100%, six clicks give about
    // 381%, and a seventh would give 477%, which stops at 400%.
    button(QStringLiteral("放大"), [this] { setZoom(m_zoom * 1.25); });
    button(QStringLiteral("缩小"), [this] { setZoom(m_zoom / 1.25); });
    button(QStringLiteral("100%"), [this] { setZoom(1.0); });
    button(QStringLiteral("首页"), [this] { showPage(0); });
    // Previous and next rely on showPage clamping the index, so 上页 on the first page stays there.
    button(QStringLiteral("上页"), [this] { showPage(m_current - 1); });
    button(QStringLiteral("下页"), [this] { showPage(m_current + 1); });
    button(QStringLiteral("末页"), [this] { showPage(pageCount() - 1); });
    m_status = new QLabel(this);
    bar->addWidget(m_status);
    bar->addStretch();
    button(QStringLiteral("关闭(Esc)"), [this] { reject(); });
    top->addLayout(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *inner = new QWidget;
    m_pagesBox = new QVBoxLayout(inner);
    m_pagesBox->setSpacing(12);
    // One label is made per page and kept. Later renders only replace the labels' pixmaps.
    for (int i = 0; i < pageCount(); ++i) {
        auto *l = new QLabel(inner);
        l->setAlignment(Qt::AlignCenter);
        m_pagesBox->addWidget(l, 0, Qt::AlignHCenter);
        m_labels.append(l);
    }
    m_scroll->setWidget(inner);
    m_scroll->setWidgetResizable(true);
    top->addWidget(m_scroll, 1);
    // The current page is the last label whose top is at most 20 pixels below the scroll value.
    // With labels at y 0, 1100 and 2200 and a value of 1090, 1110 ≥ 1100 selects page index 1.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        for (int i = m_labels.size() - 1; i >= 0; --i)
            if (m_labels[i]->y() <= v + 20) {
                m_current = i;
                break;
            }
        updateStatus();
    });
    render();
}

void ReportPreview::setZoom(double zoom)
{
    // Zoom stays within 25%..400%.
    m_zoom = qBound(0.25, zoom, 4.0);
    render();
}

void ReportPreview::render()
{
    // Falls back to 96 DPI when the widget has no screen yet. At zoom 1.0 a page is drawn at the
    // screen's logical density.
    const double screenDpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    for (int i = 0; i < pageCount(); ++i) {
        QImage img = renderReportPage(m_pages.pages[i], screenDpi * m_zoom);
        m_labels[i]->setPixmap(QPixmap::fromImage(img));
        // The fixed size makes each label exactly its image's size, so the labels' y positions,
        // used for scrolling and for tracking the current page, match the rendered pages.
        m_labels[i]->setFixedSize(img.size());
    }
    updateStatus();
}

void ReportPreview::showPage(int index)
{
    // With no pages there is no label to scroll to, and qBound would be given an upper bound of
    // -1.
    if (pageCount() == 0) return;
    m_current = qBound(0, index, pageCount() - 1);
    m_scroll->verticalScrollBar()->setValue(m_labels[m_current]->y());
    updateStatus();
}

void ReportPreview::updateStatus()
{
    // For example, "第 2 / 5 页  125%": the index is shown 1-based and the zoom is rounded to a
    // whole percent.
    m_status->setText(QStringLiteral("第 %1 / %2 页  %3%").arg(m_current + 1).arg(pageCount()).arg(qRound(m_zoom * 100)));
}

void ReportPreview::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: showPage(m_current + 1); return;
    case Qt::Key_PageUp: showPage(m_current - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(pageCount() - 1); return;
    case Qt::Key_Plus: setZoom(m_zoom * 1.25); return;
    case Qt::Key_Minus: setZoom(m_zoom / 1.25); return;
    // Other keys, Esc among them, go to QDialog, which rejects on Esc.
    default: QDialog::keyPressEvent(e);
    }
}

namespace {
// Qt fills 输出文件 afresh each time its dialog shows, in the home folder; it
// starts where every file question of the program starts, named after the
// report.
class OutputFileStart : public QObject {
public:
    // Parented to the dialog, so the filter is deleted along with it.
    OutputFileStart(QPrintDialog &dlg, QLineEdit *file) : QObject(&dlg), m_dlg(dlg), m_file(file)
    {
        dlg.installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Fills the field only while the printer has no output file name, so a name already set
        // stays. It returns false so the Show event still proceeds.
        if (o == &m_dlg && e->type() == QEvent::Show && m_dlg.printer()->outputFileName().isEmpty())
            m_file->setText(fileQuestionStart(m_dlg.printer()->docName() + QStringLiteral(".pdf")));
        return false;
    }

private:
    QPrintDialog &m_dlg;
    QLineEdit *m_file;
};

// The print dialog's "..." beside 输出文件 asks through the program's own
// file dialog (in the program's language and dates), as 导出PDF does, not
// through Qt's static chooser; the file chosen goes into the field and the
// output becomes the PDF file, as Qt's own button leaves them.
void chooseOutputFileInProgramDialog(QPrintDialog &dlg)
{
    // The dialog's widgets are found by object name. If any one of them is missing, the function
    // returns and the dialog keeps its own button behaviour.
    auto *browse = dlg.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    auto *file = dlg.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *printers = dlg.findChild<QComboBox *>(QStringLiteral("printers"));
    if (!browse || !file || !printers) return;
    new OutputFileStart(dlg, file);
    // Drops every existing connection of the button's clicked signal, so only the handler below
    // runs.
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, &dlg, [file, printers] {
        const QString path = Modal::askSaveFile(QStringLiteral("输出文件"), file->text(), QStringLiteral("PDF 文件 (*.pdf)"));
        if (path.isEmpty()) return;
        file->setText(path);
        printers->setCurrentIndex(printers->count() - 1); // the PDF file, last of the list
    });
}
} // namespace

void ReportPreview::printPages()
{
    if (pageCount() == 0) return;
    // The pages go to the dialog's own printer, as the operator set it:
    // printer, pages, copies, and a file when printing to one.
    QPrinter printer(QPrinter::HighResolution);
    // The document name also seeds the output file name through OutputFileStart.
    printer.setDocName(m_pages.title.isEmpty() ? QStringLiteral("Halvora") : m_pages.title);
    printer.setFullPage(true);
    // The layout comes from the first page before the dialog opens, so the dialog starts on that
    // paper.
    printer.setPageLayout(reportPageLayout(m_pages.pages.first()));
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, pageCount());
    dlg.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                   QAbstractPrintDialog::PrintCollateCopies);
    chooseOutputFileInProgramDialog(dlg);
    if (Modal::run(&dlg) != QDialog::Accepted) return;
    try {
        const bool range = printer.printRange() == QPrinter::PageRange;
        const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        // A file gets every copy written out; a printer that makes copies itself gets one.
        const int copies = !file.isEmpty() || !printer.supportsMultipleCopies() ? printer.copyCount() : 1;
        // When the copies are made in the pages themselves, the printer's own count goes back to 1
        // so they are not multiplied a second time; 3 copies to a PDF become 3 sets of pages in
        // one file.
        if (copies > 1) printer.setCopyCount(1);
        // Without a chosen page range both bounds are passed as 0.
        const PreparedReport chosen = chosenPages(m_pages, range ? printer.fromPage() : 0, range ? printer.toPage() : 0, copies,
                                                  printer.collateCopies());
        if (chosen.pages.isEmpty()) return;
        // The layout is set again from the first chosen page, because a range can start on a
        // different page.
        printer.setPageLayout(reportPageLayout(chosen.pages.first()));
        QPainter p;
        if (!p.begin(&printer)) throw ReportError(QStringLiteral("打印机“%1”无法打印。").arg(printer.printerName()));
        paintReportPages(p, printer, chosen);
        if (!file.isEmpty()) nameReportPdfText(chosen, file);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

void ReportPreview::exportPdf()
{
    const QString path = Modal::askSaveFile(QStringLiteral("导出PDF"), m_pages.title + QStringLiteral(".pdf"),
                                            QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty()) return;
    try {
        writeReportPdf(m_pages, path);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

void showReportPreview(Report &report, const PreparedReport &pages, QWidget *parent)
{
    // Without a parent, the dialog is placed over the active window.
    ReportPreview dlg(report, pages, parent ? parent : QApplication::activeWindow());
    dlg.exec();
}

void printReportPages(const PreparedReport &rep, const QString &printerName)
{
    if (rep.pages.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    // An empty name means the default printer. Both a missing named printer and a missing default
    // throw ReportError for the caller, whereas printPages catches its own errors.
    if (!printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(printerName).isNull())
            throw ReportError(QStringLiteral("找不到打印机：%1").arg(printerName));
        printer.setPrinterName(printerName);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw ReportError(QStringLiteral("没有安装默认打印机，无法打印。"));
    }
    printer.setDocName(rep.title.isEmpty() ? QStringLiteral("Halvora") : rep.title);
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout(rep.pages.first()));
    QPainter p;
    if (!p.begin(&printer)) throw ReportError(QStringLiteral("打印机“%1”无法打印。").arg(printer.printerName()));
    paintReportPages(p, printer, rep);
}

namespace {

class ScreenOutput : public ReportOutput {
public:
    void preview(Report &report, const PreparedReport &pages, QWidget *parent) override
    {
        showReportPreview(report, pages, parent);
    }
    void print(const PreparedReport &pages, const QString &printerName) override { printReportPages(pages, printerName); }
};

} // namespace

void installScreenReportOutput()
{
    // The function-static object lives for the whole program, so the pointer handed to
    // setReportOutput stays valid, and repeated calls register the same object.
    static ScreenOutput screen;
    setReportOutput(&screen);
}
