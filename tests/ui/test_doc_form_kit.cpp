// The document-form kit's frame on a bare form of its own: the kind changes
// while the entry tab holds no lines (damage and overflow on one form) and
// not once it holds one; a sales kind gets the customer panel and the sales
// header, and the tabs' customer picker fills only its own filter box.
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"
#include "books/login_state.h"
#include "tests/support/test_support.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

class KitForm : public DocForm {
public:
    // The form builds its own layout from the widgets the base class provides, which gives the
    // tests a bare form for each kind.
    explicit KitForm(const DocKind &k) : DocForm(k)
    {
        setObjectName(QStringLiteral("F_KitTest"));
        dateEdit->setObjectName(QStringLiteral("dateCg"));
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(Label1);
        lay->addWidget(cxPage);
        auto *entryLay = new QVBoxLayout(cxTab1);
        entryLay->addWidget(jsn);
        entryLay->addWidget(dateEdit);
        // The header fields come from the kind's spec. For a sales kind this gives the sales
        // header the second test checks.
        header = new DocHeaderFields(cxTab1, headerSpecOf(k));
        // Only kinds with a partner get one. The sales test asserts it is present.
        if (partner) entryLay->addWidget(partner->box);
        entryLay->addWidget(header->comUser);
        filterBox = new QLineEdit(cxTab2);
        filterBox->setObjectName(QStringLiteral("tGhsName"));
        // The callback counts searches. Taking a row from the picker and clicking chkAll must each
        // add one.
        if (partner) partner->attachFilter(filterBox, nullptr, [this] { ++searches; });
        // Calling this once in the constructor makes changes start at 1, so a single successful
        // setKind brings it to 2.
        kindChanged();
    }
    // Reports 0 while lines is closed. Once lines is reopened holding a scanned line, setKind is
    // refused.
    int operatorLineCount() const override { return lines.isActive() ? lines.recordCount() : 0; }
    void openGridViewData(const QString &no) override
    {
        // The lines are reopened for the given document number with bound parameters.
        const BoundSql q = docs::entryLines(kind(), no);
        lines.open(q.sql, q.params);
    }
    void kindChanged() override
    {
        ++changes;
        setTabCaptions(kind().nameText(), QStringLiteral("待审核"), QStringLiteral("查询"));
    }

    Dataset lines{QStringLiteral("Q_Lines")};
    QLineEdit *filterBox;
    int changes = 0, searches = 0;
};

class DocFormKitTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // The goods' barcode 6901 is what the first test scans to add a line.
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_pjjj,g_scjj,g_jj,g_cgpl,g_xspl,g_zhxs,g_jy,gc_sn,gc_cid,g_sptm) "
                "values ('10010001','血压计','XYJ','台',0,8,9,10,0,0,1,0,'1000',2,'6901')");
        loadSysParams();
    }
};

} // namespace

TEST_F(DocFormKitTest, KindChangesOnlyWhileTheEntryHoldsNoLines)
{
    KitForm f(*docKind("BS"));
    f.setDocDate(QDate(2024, 6, 30));
    // The number is the kind's prefix, then the date as 240630, then 10001, which gives
    // BS24063010001.
    f.setDocNo(docs::provisionalNo(f.kind(), f.docDate()));
    f.openGridViewData(f.docNo());
    EXPECT_EQ(f.docNo(), "BS24063010001");

    // With no lines held, the kind changes. Only the prefix of the number changes with it.
    ASSERT_TRUE(f.setKind(*docKind("BY")));
    EXPECT_EQ(f.docNo(), "BY24063010001");
    EXPECT_EQ(f.windowTitle(), docKind("BY")->nameText());
    EXPECT_EQ(f.changes, 2);

    const docs::ScanResult r = docs::scanBarcode(f.kind(), f.docNo(), f.docDate(), "6901");
    ASSERT_NE(r.lineId, 0);
    // The lines must be reopened after the scan before operatorLineCount sees the new line.
    f.openGridViewData(f.docNo());
    EXPECT_FALSE(f.setKind(*docKind("BS")));
    EXPECT_EQ(f.kind().prefix, std::string("BY"));
    EXPECT_EQ(f.docNo(), "BY24063010001");
    // The refused change must not call kindChanged.
    EXPECT_EQ(f.changes, 2);
    ui::render(&f);
}

TEST_F(DocFormKitTest, SalesKindHasTheCustomerPanelAndTheSalesHeader)
{
    // This customer is the only one whose phone contains 1234.
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_tele,kh_forbid,ck_sn) values ('100002','乙医院','YYY','0571-1234',0,'-1')");
    KitForm f(*docKind("XS"));
    f.show();
    ASSERT_TRUE(f.partner);
    EXPECT_EQ(f.partner->box->objectName(), "tkh");
    EXPECT_EQ(f.partner->panel->objectName(), "RzPanelKh");
    EXPECT_EQ(f.header->tsfje->objectName(), "tssje");
    EXPECT_EQ(f.header->lYfje->text(), "应收金额：");
    EXPECT_FALSE(f.header->tfpno == nullptr);
    EXPECT_TRUE(f.header->tyf == nullptr);
    f.header->fillLists();
    EXPECT_GT(f.header->comJsfs->count(), 0);

    f.partner->resetToDefault();
    EXPECT_EQ(f.partner->code(), "100001");
    EXPECT_EQ(f.partner->name(), "普通客户");
    f.partner->box->selectAll();
    // Typing 1234 matches only the customer inserted above, and it opens the panel.
    QTest::keyClicks(f.partner->box, "1234");
    EXPECT_FALSE(f.partner->panel->isHidden());
    ASSERT_EQ(f.partner->list.recordCount(), 1);
    int key = Qt::Key_F5;
    // F5 takes the current row and hides the panel.
    EXPECT_TRUE(f.partner->keyDown(key));
    EXPECT_EQ(f.partner->code(), "100002");
    EXPECT_EQ(f.partner->name(), "乙医院");
    EXPECT_TRUE(f.partner->panel->isHidden());

    // The tab's picker writes its own box and searches, never the entry's partner.
    f.partner->showFilter(0, QStringLiteral("全部客户"));
    ASSERT_EQ(f.partner->list.recordCount(), 2);
    ASSERT_TRUE(f.partner->list.locate("kh_sn", "100001"));
    // Taking a row writes the name into the filter box and runs one search. The entry's partner
    // stays on 100002.
    f.partner->filterTake();
    EXPECT_EQ(f.filterBox->text(), "普通客户");
    EXPECT_EQ(f.searches, 1);
    EXPECT_EQ(f.partner->code(), "100002");
    f.partner->showFilter(0, QString());
    // Clicking chkAll fills the box with the all-customers text and runs a second search.
    f.partner->chkAll->click();
    EXPECT_EQ(f.filterBox->text(), "全部客户");
    EXPECT_EQ(f.searches, 2);
    ui::render(&f);
    f.hide();
}
