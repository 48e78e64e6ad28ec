#pragma once
// The print preview window: the pages of a laid-out report with zoom and page
// keys, printing (with the printer dialog) and PDF export.
#include "printing/report.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QVBoxLayout;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(Report &report, const PreparedReport &pages, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    int currentPage() const { return m_current; }
    void showPage(int index);
    int pageCount() const { return int(m_pages.pages.size()); }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void render();
    void printPages();
    void exportPdf();
    void updateStatus();

    Report &m_report;
    PreparedReport m_pages;
    double m_zoom = 1.0;
    int m_current = 0;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_pagesBox = nullptr;
    QList<QLabel *> m_labels;
    QLabel *m_status = nullptr;
};

// Shows the preview modally.
void showReportPreview(Report &report, const PreparedReport &pages, QWidget *parent);

// Sends pages to a printer (empty name: the default printer).
void printReportPages(const PreparedReport &rep, const QString &printerName);

// Installs the preview window and the system's printers as the report output
// (the application object does this at start).
void installScreenReportOutput();
