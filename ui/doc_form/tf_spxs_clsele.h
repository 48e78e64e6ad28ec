#pragma once
// The kit chooser ("商品套料选择"): the enabled products that have a bill of
// components (jxc_plxx) with the components of the selected one, and the
// number of kits. Purchase prices show only for the modes "bmly" and
// "cgjh". Kept by its caller and shown again for every choice.
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class QDoubleSpinBox;

struct KitChoice {
    QString gSn;   // the kit's product code
    QString gName; // its name
    double qty = 0;
};

class TF_Spxs_Clsele : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Clsele(QWidget *parent = nullptr);

    // Shows the chooser modally in the mode; true with the choice when
    // confirmed.
    bool choose(const QString &mode, KitChoice *choice);

    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnOKClick();
    void openComponents();

    DataGrid *gridKits, *gridParts;
    QDoubleSpinBox *tsl;
    QPushButton *btnOK, *btnCancel;
    Dataset qKits{QStringLiteral("Q_Tlxx")}, qParts{QStringLiteral("Q_Plxx")};

private:
    QString m_mode;
    KitChoice m_choice;
    bool m_ok = false;
};
