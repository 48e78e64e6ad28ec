#pragma once
// Editing a member ("修改会员信息"). Card number, points and stored value
// are shown but not editable and are not written.
#include "members/member_editor.h"

#include <QDate>

class TF_Hygl_Modi : public MemberEditor {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(const QString &hySn, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();
    void photoCapture() override;
    void photoBrowse() override;
    void photoClear() override;

protected:
    // Editing: the level follows the total points as stored, as the save does.
    double rulePoints() const override { return m_totalPoints; }

private:
    QString m_hySn;
    QString m_seen; // memberStamp when shown
    double m_totalPoints = 0;
    QString m_storedBirthday, m_storedJoin;
    QDate m_shownBirthday;
};
