#pragma once
// The editor the product add and modify dialogs share: the basic fields, the
// class panel, the unit and location lists, commission, split factor,
// picture, and the tab of auxiliary units and extra barcodes.
#include "masterdata/catalog_types.h"
#include "masterdata/product_entry.h"
#include "ui/form.h"

#include <QSize>

// The commission right (the role editor's "允许设置商品提成").
bool commissionRight();

class QLineEdit;
// Lets the box take plain decimal numbers only (an optional sign, at most 15
// digits before the point and `decimals` after it): no group separators or
// exponents that would read back as 0 or as a number no column carries.
void numberOnly(QLineEdit *e, int decimals = 8);
// The notes on the prices a product window shows, each only when its prices
// are shown: the level prices (with 预设售价 when `sellingPrice` is shown
// too), the retail price.
QStringList priceNotes(bool sellingPrice);

class ClassTree;
class DataGrid;
class KeyedCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QMenu;

class ProductEditor : public HvForm {
    Q_OBJECT
public:
    ProductEditor(const QString &caption, bool adding, QWidget *parent = nullptr);

    // Takes the class chosen in the panel's tree ("确认"); the root does nothing.
    void takeClass();
    void showClassPanel();
    void codeChanged();      // the barcode-from-code rule
    void tclbChanged();
    void unitChosen();
    void btnHjxxClick();
    void picClick();
    void captureClick(); // "拍照(&X)"
    void clearPicture(); // "清除(&Z)"
    void browsePicture(const QString &path);
    bool eventFilter(QObject *watched, QEvent *e) override;

    QTabWidget *tabs;
    QLineEdit *gc_name, *g_sn, *g_name, *g_sptm, *gg_name, *color_name, *gg_jm, *color_jm, *g_zdkc, *g_bzq, *g_jj, *tTcbl,
        *g_tym, *g_zczh5, *g_ybbh, *g_spm, *g_sccs, *g_bz, *g_clxs, *g_sj, *g_sj1, *g_sj2, *g_sj3, *g_sj4, *g_sj5, *g_lsj, *tpic,
        *tewm, *g_zczh1, *g_zczh2, *g_zczh3, *g_zpjf;
    KeyedCombo *ComDw, *comHjxx;
    QComboBox *comYjlx, *comTcbl;
    QDateEdit *g_zczhyxq;
    QLabel *lTctxt, *lTcbl, *Image_Pic, *lNotes;
    QCheckBox *chkCl, *chkZp, *chkSy, *chkGdcbj, *chkAlert;
    QPushButton *btnClass, *btnHjxx, *btnSave, *btnExit;
    QToolButton *btnUpload; // a click captures, its arrow opens the picture menu
    QMenu *picMenu;
    QWidget *classPanel;
    ClassTree *classTree;
    QPushButton *btnClassOK, *btnClassExit, *btnClassOp;
    DataGrid *gridDw, *gridTm;
    QPushButton *btnDwAdd, *btnDwModi, *btnDwDele, *btnTmAdd, *btnTmModi, *btnTmDele;

protected:
    ProductEntry entry() const;
    // The checks and questions of a save; false when it must stop.
    bool entryAccepted(qlonglong exceptId);
    // Saves the chosen picture file as the product's photo; false when it cannot.
    bool savePicture(const QString &code);
    void applyRules();
    void fillLists();
    void setPrices(const ProductPrices &p);
    ProductPrices prices() const;
    AuxUnitDlgArg auxArg(bool modify) const;
    BarcodeDlgArg barcodeArg(bool modify) const;
    virtual QString dwMode(bool modify) const = 0;
    virtual QString productCode() const = 0;
    void openDwDialog(bool modify);
    void openTmDialog(bool modify);
    void deleteDw();
    void deleteTm();

    bool m_adding;
    QString m_gcSn, m_gcCid;
    QString m_barcodeClass; // class number of the class last clicked (barcode rule)
    QString m_captured;     // file name of a picture the camera took ("jxc.jpg" while adding)
    int m_decimals = 2;
    QString m_shownPrices[8]; // the price boxes as setPrices filled them
    double m_storedPrices[8] = {};
    QSize m_sizeBeforePanel; // the window's size before the class panel opened
    QPoint m_posBeforePanel; // its place, when the panel moved it to stay on the screen
};
