/*
 * Checks the sale-price chain, the unit combo and factor helpers, barcode lookup and the
 * secondary-unit summary against one seeded database. Results depend on global switches as well as
 * on the rows: csXsdj, sysParams.levelPrices and csFzdw are set before each call. SetUp deletes
 * and refills the goods and customer tables and inserts units, barcodes, quotes and sales for
 * every test.
 */
#include "tests/support/test_support.h"
#include "tests/books/lookup_support.h"
#include "books/login_state.h"
#include "base/numbers.h"
#include "books/prices.h"

// One shared fixture: product G1 in 支 with the auxiliary units 箱 (12) and
// 盒 (0); customers K1 at wholesale level 1003 with quotes, K2 at retail with
// a sales history, K3 at level 1001 without history.
class PricesTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        // The rounding cases below expect 3.335 to give 3.34 and 3.3349 to give 3.33, i.e. two
        // decimal places with this value.
        csXsws = 2;
        execSql("delete from jxc_goods");
        // G1 carries a retail price of 10 and level prices 9 and 7.5. G2 and G3 differ only past
        // the second decimal, to test rounding. G4 stores no price and a null barcode.
        execSql("insert into jxc_goods (g_sn, dw_name, g_sj, g_sj1, g_sj3, g_sptm, dw_name2, g_zhxs) values "
                "('G1', '支', 10, 9, 7.5, '690001', '', 1), ('G2', '个', 3.335, null, null, '', '', 1), "
                "('G3', '个', 3.3349, null, null, '', '', 1), ('G4', '个', null, null, null, null, '', 1)");
        // Both units with factor 0 are here on purpose: updateGoodsDw2 skips them, so 盒 is passed
        // over for G1 and G4 has no usable auxiliary unit.
        execSql("insert into jxc_goodsdw (g_sn, dw_name, g_zhxs, g_sj, g_sj3, g_sptm) values "
                "('G1', '箱', 12, 110, 100, '690012'), ('G1', '盒', 0, 20, null, ''), ('G4', '包', 0, 1, 1, '')");
        // G4's own barcode is null, so the barcode cases fall back to these rows and expect the
        // first, 770001.
        execSql("insert into jxc_goodstm (g_sn, g_sptm) values ('G4', '770001'), ('G4', '770002')");
        execSql("delete from jxc_khxx");
        execSql("insert into jxc_khxx (kh_sn, kh_name, kt_sn) values ('K1', 'a', '1003'), ('K2', 'b', '1000'), "
                "('K3', 'c', '1001'), ('K4', 'd', '')");
        // K1 has two quotes for G1, and the cases expect 8.8 from them whichever way csXsdj is
        // set.
        execSql("insert into jxc_khbj (kh_sn, g_sn, kb_bj) values ('K1', 'G1', 8.1), ('K1', 'G1', 8.8)");
        // K2: an older audited sale at 9.5 in the base unit; later a gift, an
        // unaudited line and a sale by the box.
        execSql("insert into jxc_lsxsd (gl_djh, kh_sn, ls_status, ls_xsrq) values "
                "('XS1', 'K2', 1, '2025-01-01 10:00'), ('XS2', 'K2', 1, '2025-01-05 10:00'), "
                "('XS3', 'K2', 0, '2025-01-06 10:00'), ('XS4', 'K2', 1, '2025-01-03 10:00')");
        // For 支 the gift line (price 0) and the unaudited XS3 line (9.9) are both passed over,
        // leaving 9.5 from XS1. For 箱 the expected 105 comes from XS2, dated 01-05, which is later
        // than XS4 (01-03, 104) and XS1 (01-01, 106). So the latest sale date decides, not the
        // order of insertion.
        execSql("insert into jxc_lsxssp (gl_djh, g_sn, dw_name, ls_dj, t_zp) values "
                "('XS1', 'G1', '支', 9.5, ''), ('XS2', 'G1', '支', 0, '赠品'), ('XS3', 'G1', '支', 9.9, ''), "
                "('XS2', 'G1', '箱', 105, ''), ('XS4', 'G1', '箱', 104, ''), ('XS1', 'G1', '箱', 106, null)");
    }
};

TEST_F(PricesTest, SalePriceChain)
{
    struct Case { const char *what; const char *xsdj; const char *levels; const char *kh, *g, *unit; const char *want; };
    // K3x does not exist until the rename after the loop, so its row here gets G1's retail price
    // of 10.
    const Case cases[] = {
        {"quote wins with last price", "1", "1", "K1", "G1", nullptr, "8.8"},
        {"quote wins with preset price", "0", "0", "K1", "G1", nullptr, "8.8"},
        {"last audited non-gift base-unit line", "1", "0", "K2", "G1", nullptr, "9.5"},
        {"no history, level prices off", "1", "0", "K3", "G1", nullptr, "10"},
        {"no history, level prices on", "1", "1", "K3", "G1", nullptr, "9"},
        {"preset, level 1003", "0", "1", "K3x", "G1", nullptr, "10"},
        {"preset, level 1001", "0", "1", "K3", "G1", nullptr, "9"},
        {"preset, retail level", "0", "1", "K2", "G1", nullptr, "10"},
        {"preset, level price empty", "0", "1", "K3", "G2", nullptr, "3.34"},
        {"no level", "0", "1", "K4", "G1", nullptr, "10"},
        {"rounding up", "0", "0", "K2", "G2", nullptr, "3.34"},
        {"rounding down", "0", "0", "K2", "G3", nullptr, "3.33"},
        {"nothing stored", "1", "1", "K2", "G4", nullptr, "0"},
        {"unit: last sale in that unit by date", "1", "0", "K2", "G1", "箱", "105"},
        {"unit: level price", "0", "1", "K1", "G1", "箱", "100"},
        {"unit: retail price", "1", "0", "K3", "G1", "箱", "110"},
        {"unit: level price empty", "0", "1", "K1", "G1", "盒", "0"},
        {"unit: not one of the product's", "1", "1", "K2", "G1", "桶", "0"},
    };
    for (const Case &c : cases) {
        csXsdj = QString::fromLatin1(c.xsdj);
        sysParams.levelPrices = isTrue(QString::fromLatin1(c.levels));
        // A null unit picks khSalePrice; otherwise khSalePriceDw is called. Unit names need
        // fromUtf8, while the codes are ASCII and fromLatin1 is enough.
        const QString got = c.unit ? khSalePriceDw(QString::fromLatin1(c.kh), QString::fromLatin1(c.g), QString::fromUtf8(c.unit))
                                   : khSalePrice(QString::fromLatin1(c.kh), QString::fromLatin1(c.g));
        EXPECT_EQ(got, QString::fromLatin1(c.want)) << c.what;
    }
    // The quotes in jxc_khbj still name K1, so after the rename K3x has level 1003 and no quote.
    // That leaves the level price as the answer.
    execSql("update jxc_khxx set kh_sn='K3x', kt_sn='1003' where kh_sn='K1'");
    csXsdj = "0";
    sysParams.levelPrices = true;
    EXPECT_EQ(khSalePrice("K3x", "G1"), "7.5"); // level 1003 reads g_sj3
    EXPECT_EQ(khPriceLevel("K3x"), "1003");
    sysParams.levelPrices = false;
    // With level prices off, the stored level is not reported; "1000" is the level K2 carries as a
    // retail customer.
    EXPECT_EQ(khPriceLevel("K3x"), "1000");
}

TEST_F(PricesTest, UnitsFactorsAndBarcodes)
{
    MemoryKeyedList list;
    // "True" is accepted as on here, as well as "1" in the barcode cases.
    csFzdw = "True";
    fillDwCombo(list, "G1");
    EXPECT_EQ(list.items.first().text, QStringLiteral("支"));
    // The base unit comes first, followed by 箱 and 盒: three entries, including the factor-0 unit.
    EXPECT_EQ(list.count(), 3);
    csFzdw = "0";
    fillDwCombo(list, "G1");
    EXPECT_EQ(list.dump(), QStringLiteral("支"));

    EXPECT_EQ(dwFactor("G1", QStringLiteral("支")), 1.0);
    EXPECT_EQ(dwFactor("G1", QStringLiteral("箱")), 12.0);

    struct Case { const char *fzdw; const char *g; const char *unit; const char *want; };
    // With the flag on, 箱 has its own barcode. 盒's barcode is empty, so it falls back to the
    // product's 690001. G4's 包 falls back further, to the first extra barcode. With the flag off,
    // 箱 gets the base barcode and G4 gets nothing, so the extra barcodes are not consulted.
    const Case cases[] = {
        {"1", "G1", "箱", "690012"}, {"1", "G1", "盒", "690001"}, {"1", "G4", "包", "770001"},
        {"0", "G1", "箱", "690001"}, {"0", "G4", "包", ""},
    };
    for (const Case &c : cases) {
        csFzdw = QString::fromLatin1(c.fzdw);
        EXPECT_EQ(goodsBarcode(QString::fromLatin1(c.g), QString::fromUtf8(c.unit)), QString::fromLatin1(c.want))
            << c.g << " " << c.unit << " fzdw " << c.fzdw;
    }
}

TEST_F(PricesTest, SecondaryUnitSummary)
{
    updateGoodsDw2("G1");
    // 盒 has factor 0 and is skipped, leaving 箱 with its factor 12.
    EXPECT_EQ(queryScalar("select dw_name2 || '/' || g_zhxs from jxc_goods where g_sn='G1'"), QStringLiteral("箱/12"));
    updateGoodsDw2("G4"); // every auxiliary unit has factor 0: back to the base unit
    EXPECT_EQ(queryScalar("select dw_name2 || '/' || g_zhxs from jxc_goods where g_sn='G4'"), QStringLiteral("个/1"));

    // A first step that fails does not pass for done: the product falls back
    // to its base unit.
    execSql("update jxc_goods set dw_name2='箱', g_zhxs=12 where g_sn='G1'");
    // The trigger lets through only writes that set dw_name2 equal to dw_name. So the write of 箱
    // fails, and only the reset to the base unit can succeed.
    db().execScript("create trigger no_dw2 before update of dw_name2 on jxc_goods "
                    "when new.dw_name2<>new.dw_name begin select raise(abort, 'refused'); end");
    // The row was preset to 箱/12 above, so reading 支/1 afterwards shows the row was rewritten
    // rather than left as it was.
    updateGoodsDw2("G1");
    EXPECT_EQ(queryScalar("select dw_name2 || '/' || g_zhxs from jxc_goods where g_sn='G1'"), QStringLiteral("支/1"));
}
