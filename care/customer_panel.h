#pragma once
// The customer panel of the service forms ("RzPanel_Kh2"): the customers not
// forbidden, filtered as the operator types in the form's customer box; OK
// or a double click chooses the current one, Exit hides the panel.
#include "ui/dataset.h"

#include <QFrame>

class DataGrid;
class QPushButton;

class CustomerPanel : public QFrame {
    Q_OBJECT
public:
    explicit CustomerPanel(QWidget *parent);
    ~CustomerPanel() override;

    // Reads the customers again and drops the filter.
    void reload();
    // Lets the customers go (the form closes).
    void closeData();
    // Customers whose name, short code, number, phone or address contains
    // `text` (every customer for an empty text).
    void filter(const QString &text);

    DataGrid *gridKh;
    QPushButton *btnOK2, *btnExit2;

signals:
    // OK or a double click on a customer; the panel is hidden by then.
    void chosen(const QString &khSn, const QString &khName);

private:
    void choose();
    Dataset m_khxx{QStringLiteral("Q_Khxx")};
};
