#pragma once
// The fields both member dialogs share (enrolment and editing): the group
// "会员信息" and the group "会员附加信息(可选)" with the photo, and the
// level-and-points rule.
#include "members/member_records.h"
#include "ui/form.h"

class KeyedCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class MemberEditor : public HvForm {
    Q_OBJECT
public:
    explicit MemberEditor(QWidget *parent = nullptr);

    // The fields as typed.
    members::MemberInput input() const;
    // Fills both combos (schemes and levels, by id).
    void fillCombos();
    // With automatic upgrade, the level holding the points is selected; a
    // refusal when no level holds them.
    void pointsRule();
    void showPhoto(const QString &path);
    // The photo button's menu: take a picture, browse for one, clear it.
    virtual void photoCapture() = 0;
    virtual void photoBrowse() = 0;
    virtual void photoClear() = 0;

    QLineEdit *thybh, *tjf, *tname, *tmm, *tmm2, *tczje;
    QCheckBox *cbQx, *cbStatus, *cbSj;
    QDateEdit *tdqrq, *tsr, *tjrrq;
    KeyedCombo *comYh, *comJb;
    QComboBox *comSex;
    QLineEdit *tmobile, *ttele, *tzjlx, *tzjhm, *temail, *tdwzy, *taddress, *tqtxx, *tnote;
    QLabel *imgPhoto;
    QPushButton *btnPhoto, *btnSave, *btnExit;
    QString photoFile; // a browsed or captured picture to store on saving

protected:
    // The points the level rule looks at: the points typed (enrolment).
    virtual double rulePoints() const;
    bool m_loading = false;
    bool m_inPointsRule = false;
};
