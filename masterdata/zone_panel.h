#pragma once
// The region panel of the customer and supplier dialogs (cxPanelZone): the
// regions of jxc_zone filtered by the dialog's region box, picked into it, and
// the region list TF_Zone opened from it.
#include <QFrame>

class DataGrid;

// Opens the shared region dataset Q_Zone on every region.
void openZones();

class QLineEdit;
class QPushButton;

class ZonePanel : public QFrame {
    Q_OBJECT
public:
    // box: the dialog's region text (tZone), filtered on and filled in.
    ZonePanel(QLineEdit *box, QWidget *parent);
    // Opens Q_Zone and hides the panel (dialog activation).
    void reset();
    void showPanel();
    void btnAddClick();  // 添加(F8): the region list, then the regions again
    void btnOKClick();   // 确定(F5): the current region into the box
    void btnExitClick(); // 退出(Esc)
    void filter();

    DataGrid *grid;
    QPushButton *btnZoneAdd, *btnZoneOK, *btnZoneExit;

private:
    QLineEdit *m_box;
};
