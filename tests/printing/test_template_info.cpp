// Descriptions of the templates the program prints (variables, datasets and
// fields, read by running the printing routines on no document) and the
// designer's preview of a document template: neither writes anything.
#include "printing/template_info.h"

#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include "books/login_state.h"
#include "printing/report.h"

#include <QDir>
#include <QFile>

namespace {

QString templatesDir() { return QStringLiteral(HV_TEST_DATA "/../../dist/report/"); }

class TemplateInfoTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        QDir().mkpath(dir() + "report");
        for (const QString &f : QDir(templatesDir()).entryList({"*.fr3"}))
            QFile::copy(templatesDir() + f, dir() + "report/" + f);
        csDysx = "0";
    }
    void TearDown() override
    {
        dataModule()->Q_GoodsPrin.close();
        AdminDbTest::TearDown();
    }
    QString writes() { return queryScalar("select (select count(*) from jxc_log)||'/'||(select count(*) from jxc_tempspxf)"); }
};

const TemplateDataset *dataset(const TemplateInfo &info, const QString &name)
{
    for (const TemplateDataset &d : info.datasets)
        if (d.name == name) return &d;
    return nullptr;
}

} // namespace

TEST_F(TemplateInfoTest, EveryPrintedTemplateIsDescribedFromItsRoutineWithoutWriting)
{
    // Page filling on: its fill rows are written while describing and must not stay.
    sysParams.saleFixedRows = 10;
    sysParams.receiptFixedRows = 10;
    const QString before = writes();
    int described = 0;
    for (const QString &f : QDir(templatesDir()).entryList({"*.fr3"})) {
        SCOPED_TRACE(f.toStdString());
        if (!hasTemplateInfo(f)) continue;
        ++described;
        const TemplateInfo info = templateInfo(f);
        EXPECT_FALSE(info.variables.isEmpty());
        const TemplateDataset *lines = dataset(info, "frxDBDataset1");
        if (!lines) {
            // The exchange's printout has no line select of its own.
            EXPECT_EQ(f, "xshh.fr3");
            continue;
        }
        // Every field the shipped template prints is one the routine gives.
        const ReportTemplate t = ReportTemplate::parse([&] {
            QFile in(templatesDir() + f);
            in.open(QIODevice::ReadOnly);
            return in.readAll();
        }(), f);
        for (const TemplateDataset &used : templateUses(t).datasets)
            if (used.name == "frxDBDataset1")
                for (const QString &field : used.fields)
                    EXPECT_TRUE(lines->fields.contains(field, Qt::CaseInsensitive)) << field.toStdString();
    }
    EXPECT_GE(described, 39); // every document and receipt template shipped
    const TemplateInfo receipt = templateInfo("CGJH.fr3"); // names ignore case
    EXPECT_EQ(receipt.docKind, "cgjh");
    EXPECT_EQ(receipt.docPrefix, "CJ");
    EXPECT_TRUE(receipt.variables.contains("ghsName"));
    EXPECT_TRUE(dataset(receipt, "frxDBDataset1")->fields.contains("g_ybbh"));
    EXPECT_TRUE(templateInfo("posxp.fr3").docKind.isEmpty());
    EXPECT_EQ(writes(), before);

    // Unknown files have no description; a registration replaces an earlier one.
    EXPECT_TRUE(templateInfo("nobody.fr3").isEmpty());
    registerTemplateInfo("nobody.fr3", [] { return TemplateInfo{{"x"}, {{"ds", {"a"}}}, {}, {}}; });
    registerTemplateInfo("NOBODY.fr3", [] { return TemplateInfo{{"y"}, {}, {}, {}}; });
    EXPECT_EQ(templateInfo("nobody.fr3").variables, QStringList{"y"});
    // Without an account set the description is empty, not an error.
    db().close();
    EXPECT_TRUE(templateInfo("cgjh.fr3").isEmpty());
}

TEST_F(TemplateInfoTest, WhatATemplateUses)
{
    const ReportTemplate t = ReportTemplate::parse(R"(<report title="[djName]单">
      <page/>
      <band kind="groupHeader" condition="frxDBDataset1.gc_name" height="5"/>
      <band kind="masterData" dataset="frxDBDataset1" height="5">
        <text x="0" y="0" w="10" h="5">[frxDBDataset1.g_name][[字面]] [#line]</text>
        <barcode x="0" y="0" w="10" h="5" type="code128">[frxDBDataset2.g_sptm]</barcode>
      </band>
      <band kind="groupFooter" condition="frxDBDataset1.gc_name" height="5"/>
      <band kind="reportSummary" height="5"><text x="0" y="0" w="10" h="5">[sum(frxDBDataset1.jh_zje)] [count(frxDBDataset1)] [comName]</text></band>
    </report>)", "t");
    const TemplateInfo u = templateUses(t);
    EXPECT_EQ(u.variables, (QStringList{"djName", "comName"}));
    ASSERT_EQ(u.datasets.size(), 2);
    EXPECT_EQ(u.datasets[0].fields, (QStringList{"gc_name", "g_name", "jh_zje"}));
    EXPECT_EQ(u.datasets[1].fields, QStringList{"g_sptm"});
}

TEST_F(TemplateInfoTest, PreviewTakesTheLatestStoredDocumentAndWritesNothing)
{
    execSql("insert into jxc_goods (g_sn,g_name,g_ybbh) values ('10010001','电子血压计','YB-77')");
    for (const char *no : {"CJ2406290001", "CJ2406300001"}) {
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje) values (?,'100001','100001','2024-06-30',10)", {no});
        execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zje) values (?,'10010001',1,10)", {no});
    }
    sysParams.receiptFixedRows = 8; // page filling writes fill rows on printing
    const QString before = writes();
    const ReportTemplate t = ReportTemplate::parse([&] {
        QFile in(templatesDir() + "cgjh.fr3");
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }(), "cgjh.fr3");
    Report rep;
    const QString text = prepareTemplatePreview(rep, t, "cgjh.fr3").text();
    EXPECT_TRUE(text.contains("CJ2406300001")) << text.toStdString();
    EXPECT_TRUE(text.contains("电子血压计"));
    EXPECT_EQ(writes(), before);

    // No document of the kind: the template's defaults and no rows.
    execSql("delete from jxc_jhd");
    Report empty;
    const PreparedReport pages = prepareTemplatePreview(empty, t, "cgjh.fr3");
    ASSERT_FALSE(pages.pages.isEmpty());
    EXPECT_FALSE(pages.text().contains("电子血压计"));
    EXPECT_EQ(latestDocument("CJ"), "");
    EXPECT_EQ(latestDocument("ZZ"), "");
}
