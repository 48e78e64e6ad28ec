#pragma once
// One scan in a document form's barcode box, for any kind: the product of
// the code (the product's own barcode, with auxiliary units on also the
// unit barcodes of jxc_goodsdw and the further barcodes of jxc_goodstm), the
// unit and its factor, the no-duplicate option, the kind's price and stock
// answers, the number refit, and with cs_possk a scan of a code already on
// the operator's lines adding 1 to that line; one transaction.
#include <QString>
#include <functional>

struct DocKind;

namespace docs {

// A product found by its code, to become a line.
struct ScannedLine {
    QString gSn;
    QString unit;      // dw_name
    QString barcode;   // g_sptm
    double price = 0;
    double factor = 1; // base units per unit
};
// The line `l` as its unit's pieces: the product's base unit and barcode,
// priced by the piece, factor 1.
ScannedLine inPieces(const ScannedLine &l);

struct ScanHooks {
    bool noDuplicates = false;
    // Every scan a line of its own (cs_possk not applied).
    bool newLineEachScan = false;
    // The product of a code ("" none found; default: the product's own
    // barcode, with auxiliary units on also the unit and further barcodes).
    std::function<QString(const QString &code)> find;
    // The message when `find` finds nothing (default kScanNoProduct).
    QString notFound;
    // The kind's answers for the product found (an expiry question ...):
    // false leaves it out and clears the box, `message` shown when set.
    std::function<bool(const QString &gSn, QString &message)> admit;
    // The price of the product (`auxCode` the unit barcode scanned, "" for
    // the base unit); default: the purchase price by cs_cgdj.
    std::function<double(const QString &gSn, const QString &auxCode)> price;
    // The refusal of a product for lack of stock ("" to add); default none.
    std::function<QString(const QString &gSn)> stockRefusal;
    // Writes the new line under the (refit) number, inside the scan's
    // transaction; default: the kind's line columns (price, quantity 1,
    // amounts at the line rounding, base quantity, unit, barcode).
    std::function<void(const QString &no, const ScannedLine &l)> insert;
    // The warehouse the goods leave from: a kind whose goods leave, whose
    // lines keep base quantities and a batch (damage), writes the scanned
    // unit's pieces by default, one line per batch they take there
    // (allocateOutbound of books/batch_expiry.h); without it such a scan is
    // refused ("请选择仓库！").
    QString ckSn;
};

struct ScanResult {
    QString message;  // refusal to show ("" none)
    bool clearBox = false;
    QString docNo;    // the number after the scan
    qint64 lineId = 0;
};

inline const QString kScanNoProduct = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
inline const QString kScanDuplicate = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

ScanResult scanBarcode(const DocKind &kind, const QString &docNo, const QString &date, const QString &code,
                       const ScanHooks &hooks = {});

// One more unit on line lineId of the kind's lines (`factor` base units):
// quantity, base quantity, received quantity (unless cs_sprk) and the
// amounts and cost total following, as a repeated scan with cs_possk adds.
void addToLine(const DocKind &kind, qint64 lineId, double factor);

// The code of a barcode box: the text before "，" (a scanner's appended
// description), trimmed.
QString scannedCode(const QString &typed);
// The product of a code (its own barcode; with auxiliary units on also the
// unit and further barcodes) holding a stock row in the warehouse, with
// stock above 0 unless negative stock is allowed (cs_kc); the first by
// product number, "" for none. For the stock-out documents' scans.
QString stockedProductOf(const QString &code, const QString &ckSn);
// True when the product already stands on the window's lines under the
// number (windowLines: never another window's lines under the same number;
// the no-duplicate option of a scan).
bool scannedBefore(const DocKind &kind, const QString &gSn, const QString &docNo);

} // namespace docs
