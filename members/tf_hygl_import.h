#pragma once
// "导入会员信息": the member import wizard of the member list, on the shared
// import wizard with the choice of level and offer scheme as its first page.
// After an import it stays on the list, where each row's status says the
// defaults it took.
#include "masterdata/import_wizard.h"

class KeyedCombo;
class QLabel;
namespace members {
class MemberImport;
}

class TF_Hygl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Hygl_Import(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnNext1Click();

    QWidget *pageChoice;
    KeyedCombo *comHyfl, *comHyyh;
    QPushButton *btnNext1, *btnCancel1;

private:
    members::MemberImport &memberImport();
};
