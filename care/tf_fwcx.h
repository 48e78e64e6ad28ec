/*
 * Declares the service record query window, a CareQueryForm with a customer filter added: a name
 * box, a customer list panel and an all-customers check box, with the chosen customer's code kept
 * in m_khSn. The base form drives the work through the overrides, which pick the detail or summary
 * view, supply the place key, run the search, open the correction dialog, and name the record
 * table, the delete question and the print template.
 */
#pragma once
// The service record query ("售后服务记录查询"): detail and summary views over
// the service records, by customer, correction and deletion of a record.
#include "care/query_form.h"
#include "ui/doc_form/partner_panel.h"

class QCheckBox;
class QComboBox;

class TF_Fwcx : public CareQueryForm {
    Q_OBJECT
public:
    explicit TF_Fwcx(QWidget *parent = nullptr);
    ~TF_Fwcx() override;
    void FormActivate() override;
    QString curKhSn() const { return m_khSn; }

    QLineEdit *tkh;
    QPushButton *btnSearchGhs, *btnOK2, *btnExit2;
    QCheckBox *chkKhAll;
    QComboBox *comMX;
    PartnerList *RzPanel_Kh2;
    DataGrid *gridKh;

protected:
    bool summaryView() const override;
    QString placeKey() const override;
    void search(bool summary, const CareQuery &q) override;
    void editCurrent() override;
    QString deleteQuestion() const override { return kFwjlDeleteQuestion; }
    QString recordTable() const override { return QStringLiteral("jxc_fwjl"); }
    bool exportXlsOnly() const override { return true; }
    // The summary view prints with fwjlhzb.fr3 and the detail view with fwjl.fr3.
    QString templateName(bool summary) const override
    {
        return summary ? QStringLiteral("fwjlhzb.fr3") : QStringLiteral("fwjl.fr3");
    }

private:
    // Code of the customer the query is limited to, read back through curKhSn().
    QString m_khSn;
    Dataset m_khxx{QStringLiteral("Q_Khxx")};
};

extern TF_Fwcx *F_Fwcx;
