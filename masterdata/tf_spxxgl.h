#pragma once
// The product list ("商品信息管理"): the class tree on the left, the products
// on the right; kept for the life of the program.
#include "base/sql_conn.h"
#include "ui/form.h"

class ClassTree;
class DataGrid;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Spxxgl : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    // The Enter search: requeries with the key (class ignored) or the class.
    void requery(const QString &classSn = {});
    // Type-as-you-go: the grid shows the chosen class and its sub-classes.
    void classFilter();
    // Type-as-you-go: filters the loaded rows.
    void filterByKey();
    void classClicked();
    void updateFooter();

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnExportClick();
    void btnImportClick();
    void btnPrinClick();
    void actJyClick();
    void actBatchJyClick();
    void fixedCost(bool on);
    void actPicClick();
    void actSameClassClick();
    void openImport(const QString &form);
    void printTags(const ResultSet &rows);

    ClassTree *tree;
    QLineEdit *tname, *tkey;
    QLabel *lblSearch, *lblKc, *image;
    DataGrid *grid;
    QCheckBox *chkJy, *chkPic;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnExport, *btnImport, *btnExit, *btnPrin, *btnOther, *btnSearch,
        *btnClassSearch;
    QAction *actAdd, *actModi, *actDele, *actCopy, *actPaste, *actClass, *actBatchDele, *actTagSel, *actTagAll, *actZdkc, *actJm, *actPfj, *actJy, *actBatchJy, *actSameClass, *actGdcbj, *actNoGdcbj, *actPic, *actPrin,
        *actImportFzdw, *actImportDj, *actImportKw;

private:
    bool enterMode() const;
    void reloadTree();
    QList<qlonglong> selectedIds() const;
    QString m_key;      // the last type-as-you-go key (the footer's)
    QString m_classSn;  // the class chosen in the tree
    qlonglong m_copyId = -1; // the product "复制(&O)" remembered
};

extern TF_Spxxgl *F_Spxxgl;
