/*
 * Runs the dialog that adds or modifies a product. The constructor lays out a basic tab as a grid
 * of label and field pairs, three pairs to a row, with a class panel beside it that stays hidden
 * until opened. A second tab holds grids of auxiliary units and extra barcodes over the Q_GoodsDw
 * and Q_GoodsTmp datasets, and the constructor wires every button. applyRules shows or hides
 * fields by the system parameters and sets the decimals that setPrices rounds to. entry collects
 * the fields into a ProductEntry, and entryAccepted tests it. The unit and barcode dialogs get
 * their arguments from the editor's current state.
 */
#include "masterdata/product_editor.h"
#include "ui/date_box.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/rights.h"
#include "books/serials.h"
#include "masterdata/class_tree.h"
#include "masterdata/photos.h"
#include "masterdata/tf_dwgl.h"
#include "masterdata/tf_hjxx.h"
#include "masterdata/tf_spxxgl_dw.h"
#include "masterdata/tf_spxxgl_pic.h"
#include "masterdata/tf_spxxgl_tm.h"
#include "masterdata/units.h"
#include "ui/widget_kit.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QRegularExpressionValidator>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Each call looks the dataset up by name in the data module.
Dataset &qGoodsDw() { return dmSet(QStringLiteral("Q_GoodsDw")); }
Dataset &qGoodsTmp() { return dmSet(QStringLiteral("Q_GoodsTmp")); }
// Text that does not parse as a number reads as 0.
double num(const QLineEdit *e) { return strToFloatDef(e->text(), 0); }
} // namespace

QStringList priceNotes(bool sellingPrice)
{
    // With level prices on, the selling-price variant adds that customers of level zero pay the
    // preset selling price. The retail-price note appears only when csLsj is set.
    QStringList notes;
    if (sysParams.levelPrices)
        notes << (sellingPrice ? QStringLiteral("不同级别的客户对应不同的批发价格。零级别的客户使用预设售价。")
                               : QStringLiteral("不同级别的客户对应不同的批发价格。"));
    if (isTrue(csLsj)) notes << QStringLiteral("零售价不参与任何业务，可以打印。");
    return notes;
}

// applyRules and tclbChanged both ask this right before they enable the commission fields.
bool commissionRight() { return hasRight(QStringLiteral("qtcz"), 15); }

void numberOnly(QLineEdit *e, int decimals)
{
    // Accepts an optional sign and up to 15 integer digits; with decimals above 0, also a point
    // and up to that many digits. For example, with 2 decimals "-12.34" and "12." pass but "1.234"
    // does not.
    const QString pattern = decimals > 0 ? QStringLiteral("[+-]?[0-9]{0,15}(\\.[0-9]{0,%1})?").arg(decimals)
                                         : QStringLiteral("[+-]?[0-9]{0,15}");
    // Drops any earlier validator, so calling this again on the same box replaces its rule instead
    // of stacking one.
    delete e->validator();
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

ProductEditor::ProductEditor(const QString &caption, bool adding, QWidget *parent) : HvForm(parent), m_adding(adding)
{
    setWindowTitle(caption);
    resize(860, 600);
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    lay->addWidget(tabs, 1);
    auto *basic = new QWidget(tabs);
    tabs->addTab(basic, QStringLiteral("商品基本信息"));
    auto *g = new QGridLayout(basic);
    // The cursor for place: a label goes in column col*2 and its field in col*2+1, and the cursor
    // moves to the next row after the third pair.
    int row = 0, col = 0;
    auto place = [&](const QString &caption, QWidget *w) {
        g->addWidget(new QLabel(caption, basic), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    };
    // Boxes with an empty caption are created but not placed, so the caller can put them inside a
    // composite widget.
    auto edit = [&](QLineEdit *&e, const char *name, int len, const QString &caption) {
        e = new QLineEdit(basic);
        e->setObjectName(QLatin1String(name));
        if (len > 0) e->setMaxLength(len);
        if (!caption.isEmpty()) place(caption, e);
    };
    auto number = [](QLineEdit *e) { numberOnly(e); };

    auto *classBox = new QWidget(basic);
    auto *cb = new QHBoxLayout(classBox);
    cb->setContentsMargins(0, 0, 0, 0);
    gc_name = new QLineEdit(classBox);
    gc_name->setObjectName(QStringLiteral("gc_name"));
    gc_name->setReadOnly(true);
    gc_name->setToolTip(QStringLiteral("请点击红色按钮,选择商品分类!"));
    gc_name->installEventFilter(this); // a click on the field shows the class panel too
    cb->addWidget(gc_name);
    btnClass = addButton(classBox, cb, "btnClass", QStringLiteral("..."));
    btnClass->setStyleSheet(QStringLiteral("color: red"));
    place(QStringLiteral("所属类别："), classBox);
    edit(g_sn, "g_sn", 32, QStringLiteral("商品编号："));
    edit(g_name, "g_name", 128, QStringLiteral("商品名称："));
    edit(g_sptm, "g_sptm", 64, QStringLiteral("商品条码："));
    ComDw = new KeyedCombo(basic);
    ComDw->setObjectName(QStringLiteral("ComDw"));
    keepsWhole(ComDw, kNewUnitItem);
    place(QStringLiteral("单        位："), ComDw);
    edit(gg_name, "gg_name", 32, QStringLiteral("规格型号："));
    comYjlx = new QComboBox(basic);
    comYjlx->setObjectName(QStringLiteral("comYjlx"));
    comYjlx->addItems({QStringLiteral("一类"), QStringLiteral("二类"), QStringLiteral("三类"), QStringLiteral("其他"), QStringLiteral("无")});
    place(QStringLiteral("器械类型："), comYjlx);
    edit(color_name, "color_name", 64, QStringLiteral("注册证号："));
    g_zczhyxq = new DateBox(basic);
    g_zczhyxq->setObjectName(QStringLiteral("g_zczhyxq"));
    g_zczhyxq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    g_zczhyxq->setCalendarPopup(true);
    place(QStringLiteral("注册证号有效期："), g_zczhyxq);
    edit(gg_jm, "gg_jm", 32, QStringLiteral("生产许可证号："));
    edit(color_jm, "color_jm", 32, QStringLiteral("储藏条件："));
    edit(g_zdkc, "g_zdkc", 6, QStringLiteral("库存下限："));
    number(g_zdkc);
    auto *hjBox = new QWidget(basic);
    auto *hb = new QHBoxLayout(hjBox);
    hb->setContentsMargins(0, 0, 0, 0);
    comHjxx = new KeyedCombo(hjBox);
    comHjxx->setObjectName(QStringLiteral("comHjxx"));
    comHjxx->setEditable(true);
    hb->addWidget(comHjxx, 1);
    btnHjxx = addButton(hjBox, hb, "btnHjxx", QStringLiteral("..."));
    place(QStringLiteral("所在库位："), hjBox);
    auto *bzqBox = new QWidget(basic);
    auto *bzqRow = new QHBoxLayout(bzqBox);
    bzqRow->setContentsMargins(0, 0, 0, 0);
    // The shelf-life box is made unplaced and moved into its own row widget, next to the "月"
    // label.
    edit(g_bzq, "g_bzq", 4, QString());
    g_bzq->setParent(bzqBox);
    g_bzq->setValidator(new QIntValidator(0, kMaxShelfMonths, g_bzq));
    bzqRow->addWidget(g_bzq, 1);
    bzqRow->addWidget(new QLabel(QStringLiteral("月"), bzqBox));
    place(QStringLiteral("有  效  期："), bzqBox);
    edit(g_jj, "g_jj", 0, QStringLiteral("预设进价："));
    number(g_jj);
    comTcbl = new QComboBox(basic);
    comTcbl->setObjectName(QStringLiteral("comTcbl"));
    comTcbl->addItems({QStringLiteral("不提成"), QStringLiteral("按件数提成"), QStringLiteral("按比例提成"), QStringLiteral("按毛利提成")});
    place(QStringLiteral("提成比例："), comTcbl);
    auto *tcBox = new QWidget(basic);
    auto *tb = new QHBoxLayout(tcBox);
    tb->setContentsMargins(0, 0, 0, 0);
    tTcbl = new QLineEdit(tcBox);
    tTcbl->setObjectName(QStringLiteral("tTcbl"));
    tTcbl->setMaxLength(8);
    number(tTcbl);
    tb->addWidget(tTcbl);
    lTcbl = new QLabel(tcBox);
    lTcbl->setObjectName(QStringLiteral("lTcbl"));
    tb->addWidget(lTcbl);
    // This label is placed by hand because tclbChanged changes its text. The cursor wraps exactly
    // as it does in place.
    lTctxt = new QLabel(QStringLiteral("提成金额："), basic);
    lTctxt->setObjectName(QStringLiteral("lTctxt"));
    g->addWidget(lTctxt, row, col * 2);
    g->addWidget(tcBox, row, col * 2 + 1);
    if (++col == 3) {
        col = 0;
        ++row;
    }
    edit(g_tym, "g_tym", 32, QStringLiteral("通  用  名："));
    edit(g_zczh5, "g_zczh5", 64, QStringLiteral("注册人/备案："));
    edit(g_ybbh, "g_ybbh", 64, QStringLiteral("医保编码："));
    edit(g_spm, "g_spm", 64, QStringLiteral("商品码："));
    edit(g_sccs, "g_sccs", 60, QStringLiteral("生产厂商："));
    edit(g_bz, "g_bz", 200, QStringLiteral("备        注："));
    edit(g_sj, "g_sj", 0, QStringLiteral("预设售价："));
    edit(g_sj1, "g_sj1", 0, QStringLiteral("一级批发价："));
    edit(g_sj2, "g_sj2", 0, QStringLiteral("二级批发价："));
    edit(g_sj3, "g_sj3", 0, QStringLiteral("三级批发价："));
    edit(g_sj4, "g_sj4", 0, QStringLiteral("四级批发价："));
    edit(g_sj5, "g_sj5", 0, QStringLiteral("五级批发价："));
    edit(g_lsj, "g_lsj", 0, QStringLiteral("零  售  价："));
    for (QLineEdit *e : {g_sj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_lsj}) number(e);
    chkCl = new QCheckBox(QStringLiteral("该商品可拆零"), basic);
    chkCl->setObjectName(QStringLiteral("chkCl"));
    // Check boxes take an empty label cell, so they keep the label and field column pattern.
    place(QString(), chkCl);
    edit(g_clxs, "g_clxs", 7, QStringLiteral("拆零系数："));
    g_clxs->setValidator(new QIntValidator(0, 9999999, g_clxs));
    chkZp = new QCheckBox(QStringLiteral("该商品可作为赠品"), basic);
    chkZp->setObjectName(QStringLiteral("chkZp"));
    place(QString(), chkZp);
    // Gifts a member may take for points (gift redemption): the tick and the price in points.
    chkSy = new QCheckBox(QStringLiteral("可用于积分兑换"), basic);
    chkSy->setObjectName(QStringLiteral("chkSy"));
    place(QString(), chkSy);
    edit(g_zpjf, "g_zpjf", 9, QStringLiteral("兑换积分："));
    g_zpjf->setValidator(new QIntValidator(0, 999999999, g_zpjf));
    chkGdcbj = new QCheckBox(QStringLiteral("预设进价作为销售成本价"), basic);
    chkGdcbj->setObjectName(QStringLiteral("chkGdcbj"));
    place(QString(), chkGdcbj);
    chkAlert = new QCheckBox(QStringLiteral("重名提醒"), basic);
    chkAlert->setObjectName(QStringLiteral("chkAlert"));
    place(QString(), chkAlert);
    auto *picBox = new QWidget(basic);
    auto *pb = new QHBoxLayout(picBox);
    pb->setContentsMargins(0, 0, 0, 0);
    tpic = new QLineEdit(picBox);
    tpic->setObjectName(QStringLiteral("tpic"));
    tpic->setMaxLength(200);
    pb->addWidget(tpic, 1);
    btnUpload = new QToolButton(picBox);
    btnUpload->setObjectName(QStringLiteral("btnUpload"));
    btnUpload->setText(QStringLiteral("操作"));
    btnUpload->setPopupMode(QToolButton::MenuButtonPopup);
    pb->addWidget(btnUpload);
    place(QStringLiteral("商品图片："), picBox);
    Image_Pic = new QLabel(basic);
    Image_Pic->setObjectName(QStringLiteral("Image_Pic"));
    Image_Pic->setFixedSize(120, 90);
    Image_Pic->setScaledContents(true);
    // The picture and the QR box go on the row after the last grid row, and the notes on the row
    // after that.
    g->addWidget(Image_Pic, row + 1, 0, 1, 2);
    tewm = new QLineEdit(basic);
    tewm->setObjectName(QStringLiteral("tewm"));
    tewm->setMaxLength(200);
    tewm->setPlaceholderText(QStringLiteral("仅识别:商品名称，规格，生产厂商，电话"));
    auto *tewmLabel = new QLabel(QStringLiteral("商品二维码：(在此扫码)："), basic);
    g->addWidget(tewmLabel, row + 1, 2);
    g->addWidget(tewm, row + 1, 3, 1, 3);
    tewm->setVisible(adding);
    tewmLabel->setVisible(adding); // the add dialog alone has the QR box
    // These three boxes are never placed or shown, but entry still reads their text.
    for (auto [e, name] : {std::pair{&g_zczh1, "g_zczh1"}, {&g_zczh2, "g_zczh2"}, {&g_zczh3, "g_zczh3"}}) {
        *e = new QLineEdit(basic);
        (*e)->setObjectName(QLatin1String(name));
        (*e)->setMaxLength(64);
        (*e)->hide();
    }
    lNotes = new QLabel(basic); // its notes follow the fields shown (applyRules)
    lNotes->setObjectName(QStringLiteral("lNotes"));
    g->addWidget(lNotes, row + 2, 0, 1, 6);

    // The class panel.
    classPanel = new QWidget(basic);
    classPanel->setObjectName(QStringLiteral("classPanel"));
    auto *cp = new QVBoxLayout(classPanel);
    classTree = new ClassTree(ClassTree::Place::Dialog, classPanel);
    cp->addWidget(classTree, 1);
    auto *cpb = new QHBoxLayout;
    btnClassOK = addButton(classPanel, cpb, "btnClassOK", QStringLiteral("确认"));
    btnClassExit = addButton(classPanel, cpb, "btnClassExit", QStringLiteral("退出"));
    btnClassOp = addButton(classPanel, cpb, "btnClassOp", QStringLiteral("操作"));
    btnClassOp->setMenu(classTree->menu());
    cp->addLayout(cpb);
    // The panel sits in column 6 and spans every row. The event filter resizes the window when the
    // panel shows or hides.
    g->addWidget(classPanel, 0, 6, row + 3, 1);
    classPanel->hide();
    classPanel->installEventFilter(this);

    // The tab of auxiliary units and extra barcodes.
    auto *aux = new QWidget(tabs);
    tabs->addTab(aux, QStringLiteral("辅助单位/一品多码"));
    auto *av = new QVBoxLayout(aux);
    av->addWidget(new QLabel(QStringLiteral("辅助单位设置"), aux));
    gridDw = new DataGrid(aux);
    gridDw->setObjectName(QStringLiteral("gridDw"));
    gridDw->setDataset(&qGoodsDw());
    auto &dwName = gridDw->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位名称"), 80);
    dwName.footer = GridColumn::Summary::Count;
    dwName.footerPrefix = QStringLiteral("记录数:");
    gridDw->addColumn(QStringLiteral("g_zhxs"), QStringLiteral("转换系数"), 70);
    gridDw->addColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 110);
    for (auto [f, c] : {std::pair{"g_jj", "预设进价"}, {"g_sj", "预设售价"}, {"g_lsj", "零售价"}, {"g_sj1", "一级价格"},
                        {"g_sj2", "二级价格"}, {"g_sj3", "三级价格"}, {"g_sj4", "四级价格"}, {"g_sj5", "五级价格"}})
        gridDw->addColumn(QLatin1String(f), QString::fromUtf8(c), 70);
    // Called after the columns are added so the grid rebuilds for them.
    gridDw->columnsChanged();
    av->addWidget(gridDw, 1);
    auto *dwBar = new QHBoxLayout;
    btnDwAdd = addButton(aux, dwBar, "btnDwAdd", QStringLiteral("增加"));
    btnDwModi = addButton(aux, dwBar, "btnDwModi", QStringLiteral("修改"));
    btnDwDele = addButton(aux, dwBar, "btnDwDele", QStringLiteral("删除"));
    dwBar->addWidget(new QLabel(QStringLiteral("单位和条码不能重复，否则保存时将自动删除。"), aux));
    dwBar->addStretch();
    av->addLayout(dwBar);
    av->addWidget(new QLabel(QStringLiteral("一品多码设置"), aux));
    gridTm = new DataGrid(aux);
    gridTm->setObjectName(QStringLiteral("gridTm"));
    gridTm->setDataset(&qGoodsTmp());
    auto &tm = gridTm->addColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 140);
    tm.footer = GridColumn::Summary::Count;
    tm.footerPrefix = QStringLiteral("记录数:");
    gridTm->addColumn(QStringLiteral("g_tmbz"), QStringLiteral("条码备注"), 140);
    gridTm->columnsChanged();
    av->addWidget(gridTm, 1);
    auto *tmBar = new QHBoxLayout;
    btnTmAdd = addButton(aux, tmBar, "btnTmAdd", QStringLiteral("增加"));
    btnTmModi = addButton(aux, tmBar, "btnTmModi", QStringLiteral("修改"));
    btnTmDele = addButton(aux, tmBar, "btnTmDele", QStringLiteral("删除"));
    tmBar->addWidget(new QLabel(QStringLiteral("条码不能重复，否则保存时将自动删除。"), aux));
    tmBar->addStretch();
    av->addLayout(tmBar);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClass, &QPushButton::clicked, this, &ProductEditor::showClassPanel);
    connect(btnClassOK, &QPushButton::clicked, this, &ProductEditor::takeClass);
    connect(btnClassExit, &QPushButton::clicked, classPanel, &QWidget::hide);
    connect(classTree, &QTreeWidget::itemDoubleClicked, this, [this] { takeClass(); });
    // The chosen class's cid becomes the barcode prefix that codeChanged uses when csTmscff is
    // "1".
    connect(classTree, &ClassTree::classChosen, this, [this](const GoodsClass &c) { m_barcodeClass = QString::number(c.cid); });
    // textEdited fires only for typing, so takeClass calls codeChanged itself after it sets a
    // generated code.
    connect(g_sn, &QLineEdit::textEdited, this, &ProductEditor::codeChanged);
    connect(comTcbl, &QComboBox::currentIndexChanged, this, &ProductEditor::tclbChanged);
    // Choosing the "new unit" item opens the unit picker instead of keeping that item as the unit.
    connect(ComDw, &QComboBox::currentIndexChanged, this, [this] {
        if (ComDw->currentText() == kNewUnitItem) unitChosen();
    });
    connect(btnHjxx, &QPushButton::clicked, this, &ProductEditor::btnHjxxClick);
    connect(chkCl, &QCheckBox::toggled, g_clxs, &QWidget::setEnabled);
    connect(chkZp, &QCheckBox::toggled, chkSy, &QWidget::setEnabled);
    connect(chkZp, &QCheckBox::toggled, g_zpjf, &QWidget::setEnabled);
    // Both start disabled to match the gift box, which starts unticked.
    chkSy->setEnabled(false);
    g_zpjf->setEnabled(false);
    picMenu = new QMenu(btnUpload);
    picMenu->setObjectName(QStringLiteral("picMenu"));
    picMenu->addAction(QStringLiteral("拍照(&X)"), this, &ProductEditor::captureClick);
    picMenu->addAction(QStringLiteral("浏览(&Y)"), this, [this] {
        const QString path = Modal::askOpenFile(QStringLiteral("浏览"), QString(), QStringLiteral("(*.bmp;*.jpg;*.png) (*.bmp *.jpg *.png)"));
        // An empty path means the file dialog was cancelled.
        if (!path.isEmpty()) browsePicture(path);
    });
    picMenu->addAction(QStringLiteral("清除(&Z)"), this, &ProductEditor::clearPicture);
    btnUpload->setMenu(picMenu);
    // A click on the button itself runs picClick; the arrow opens the menu of capture, browse and
    // clear.
    connect(btnUpload, &QToolButton::clicked, this, &ProductEditor::picClick);
    connect(btnDwAdd, &QPushButton::clicked, this, [this] { openDwDialog(false); });
    connect(btnDwModi, &QPushButton::clicked, this, [this] { openDwDialog(true); });
    connect(gridDw, &DataGrid::rowDoubleClicked, this, [this](int) { openDwDialog(true); });
    connect(btnDwDele, &QPushButton::clicked, this, &ProductEditor::deleteDw);
    connect(btnTmAdd, &QPushButton::clicked, this, [this] { openTmDialog(false); });
    connect(btnTmModi, &QPushButton::clicked, this, [this] { openTmDialog(true); });
    connect(gridTm, &DataGrid::rowDoubleClicked, this, [this](int) { openTmDialog(true); });
    connect(btnTmDele, &QPushButton::clicked, this, &ProductEditor::deleteTm);
}

bool ProductEditor::eventFilter(QObject *watched, QEvent *e)
{
    // Clicking the read-only class field opens the panel as the button does; the event still
    // reaches the base filter.
    if (watched == gc_name && e->type() == QEvent::MouseButtonRelease) showClassPanel();
    // The class panel widens the window while it is open, on the screen as
    // far as it has room; closed (taken or left), the window returns to the
    // size and place it had before. The layouts between the panel and the
    // window pass the change on by posted requests: settled first, or the
    // window would still hold the panel's width.
    const auto settleLayouts = [this] {
        for (int i = 0; i < 8; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        layout()->activate();
    };
    if (watched == classPanel && e->type() == QEvent::ShowToParent) {
        m_sizeBeforePanel = size();
        // A null position means the window was not moved, so hiding the panel only restores the
        // size.
        m_posBeforePanel = QPoint();
        settleLayouts();
        if (const QScreen *s = screen()) {
            const QRect room = s->availableGeometry();
            // Frame width is the client width plus the width of the frame borders.
            const int frameWidth = width() + (frameGeometry().width() - geometry().width());
            // How far the framed right edge passes the available area. For example, with room x 0
            // and width 1920, pos x 1200 and frame width 900, over is 180 and the window moves to
            // x 1020; qMax keeps it from passing the left edge.
            const int over = pos().x() + frameWidth - (room.x() + room.width());
            if (over > 0) {
                m_posBeforePanel = pos();
                move(qMax(room.x(), pos().x() - over), pos().y());
            }
        }
    }
    // Restores only once per show: the saved size is cleared afterwards, so a hide without a
    // matching show changes nothing.
    if (watched == classPanel && e->type() == QEvent::HideToParent && m_sizeBeforePanel.isValid()) {
        settleLayouts();
        resize(m_sizeBeforePanel);
        if (!m_posBeforePanel.isNull()) move(m_posBeforePanel); // moved for the panel: back
        m_sizeBeforePanel = QSize();
    }
    return HvForm::eventFilter(watched, e);
}

void ProductEditor::fillLists()
{
    // Refilling keeps the current unit unless that unit is the "new unit" item, and the location
    // combo is left with no selection.
    const QSignalBlocker quiet(ComDw); // filling is no choice of "增加新单位..."
    fillUnitCombo(*ComDw, ComDw->currentText() == kNewUnitItem ? QString() : ComDw->currentText());
    fillLocationCombo(*comHjxx, QString());
    comHjxx->setCurrentIndex(-1);
}

void ProductEditor::applyRules()
{
    tabs->setTabVisible(1, isTrue(csFzdw));
    // Shows or hides a field together with the widget just before it in the grid layout, which is
    // its label because place adds the label first.
    auto show = [](QWidget *w, bool on) {
        w->setVisible(on);
        if (auto *parent = w->parentWidget())
            if (auto *g = qobject_cast<QGridLayout *>(parent->layout())) {
                const int i = g->indexOf(w);
                if (i > 0)
                    if (QLayoutItem *label = g->itemAt(i - 1))
                        if (label->widget()) label->widget()->setVisible(on);
            }
    };
    show(g_lsj, isTrue(csLsj));
    for (QLineEdit *e : {g_sj1, g_sj2, g_sj3, g_sj4, g_sj5}) show(e, sysParams.levelPrices);
    show(g_jj, showJj);
    show(g_sj, showSj);
    // The option to use the preset purchase price as cost appears only when both prices are
    // visible.
    chkGdcbj->setVisible(showJj && showSj);
    show(btnHjxx->parentWidget(), sysParams.shelves);
    // A note speaks only of fields the editor shows.
    const QStringList notes = QStringList{QStringLiteral("拆零系数是该商品拆零后的个数")} + priceNotes(showSj);
    lNotes->setText(notes.join(QStringLiteral("    ")));
    comTcbl->setEnabled(commissionRight());
    // The amount box is enabled only with the commission right and a commission type other than
    // none.
    tTcbl->setEnabled(commissionRight() && comTcbl->currentIndex() != 0);
    NumberFormat f;
    setJeEditFormat(f);
    // A format with negative decimals falls back to 2. setPrices rounds to this value, so
    // applyRules must run before prices are set.
    m_decimals = f.decimals >= 0 ? f.decimals : 2;
    // The unit grid's price columns follow the same parameters and the amount format.
    gridDw->setColumnVisible(QStringLiteral("g_lsj"), isTrue(csLsj));
    for (int i = 1; i <= 5; ++i) gridDw->setColumnVisible(QStringLiteral("g_sj%1").arg(i), sysParams.levelPrices);
    NumberFormat je;
    setJeColumnFormat(je);
    for (const char *c : {"g_jj", "g_sj", "g_lsj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"})
        applyColumnFormat(*gridDw->column(QLatin1String(c)), je);
    gridDw->columnsChanged();
}

void ProductEditor::showClassPanel()
{
    // Only when adding and no class exists at all, a message replaces the empty panel.
    if (m_adding && queryScalar(QStringLiteral("select count(*) from jxc_goodsclass")) == QLatin1String("0")) {
        Msg::info(QStringLiteral("请添加商品类别！"));
        return;
    }
    classPanel->show();
}

void ProductEditor::takeClass()
{
    const GoodsClass c = classTree->selected();
    // Nothing happens with no selection or with the root selected, and the panel stays open.
    if (c.id < 0 || c.isRoot()) return;
    gc_name->setText(c.name);
    m_gcSn = c.sn;
    m_gcCid = QString::number(c.cid);
    // A code is generated from the class only when adding and only when the parameter asks for it.
    if (m_adding && sysParams.autoProductCode) g_sn->setText(nextGoodsSn(m_gcCid));
    classPanel->hide();
    codeChanged();
}

void ProductEditor::codeChanged()
{
    // Runs only when csTmzdsc is unset or true, and never for an empty code.
    if (!(csTmzdsc.isEmpty() || isTrue(csTmzdsc))) return;
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty()) return;
    // With csTmscff "0" the barcode is the code itself. With "1" the class cid is put in front;
    // for example, cid 12 and code 0005 give "120005". Any other value leaves the barcode as it
    // is.
    if (csTmscff == QLatin1String("0")) g_sptm->setText(code);
    else if (csTmscff == QLatin1String("1")) g_sptm->setText(m_barcodeClass + code);
}

void ProductEditor::tclbChanged()
{
    // Index 0 means no commission: the amount is reset to 0 and disabled. Index 1 counts per piece
    // in 元, and the other types use %.
    const int i = comTcbl->currentIndex();
    lTctxt->setText(i == 0 ? QStringLiteral("提成金额：") : i == 1 ? QStringLiteral("每件提成：") : QStringLiteral("提成比例："));
    lTcbl->setText(i == 1 ? QStringLiteral("元") : QStringLiteral("%"));
    lTcbl->setVisible(i != 0);
    if (i == 0) tTcbl->setText(QStringLiteral("0"));
    tTcbl->setEnabled(i != 0 && commissionRight());
}

void ProductEditor::unitChosen()
{
    // Signals are blocked while the selection is cleared, so the cleared "new unit" item does not
    // fire this handler again. The picker then fills the combo under this form's name.
    ComDw->blockSignals(true);
    ComDw->setCurrentIndex(-1);
    pickUnitInto(*ComDw, m_adding ? QStringLiteral("spxxgl_add") : QStringLiteral("spxxgl_modi"), this);
    ComDw->blockSignals(false);
}

void ProductEditor::btnHjxxClick() { pickLocationInto(*comHjxx, this); }

void ProductEditor::picClick()
{
    const QString code = g_sn->text().trimmed();
    // With no code there is nothing to name the picture by.
    if (code.isEmpty()) {
        Msg::info(QStringLiteral("请选择商品类别！"));
        return;
    }
    // While adding, the code may still be refused (or be another product's):
    // the picture waits under the scratch name until the product is saved.
    if (m_adding) {
        captureClick();
        return;
    }
    // For a saved product, an empty dialog result clears the preview.
    TF_Spxxgl_Pic dlg(code, this);
    dlg.showModal();
    if (dlg.result().isEmpty()) Image_Pic->clear();
    else Image_Pic->setPixmap(QPixmap(dlg.result()));
}

void ProductEditor::captureClick()
{
    // A product being added has no code yet that could name its photo: the
    // camera writes a scratch picture the save moves to the code.
    const QString name = m_adding ? QStringLiteral("jxc") : g_sn->text().trimmed();
    TF_Spxxgl_Pic dlg(name, this);
    dlg.showModal();
    if (dlg.result().isEmpty()) {
        Image_Pic->clear();
        return;
    }
    Image_Pic->setPixmap(QPixmap(dlg.result()));
    // Recorded only when the camera returned a picture; clearPicture deletes this file.
    m_captured = name + QStringLiteral(".jpg");
}

void ProductEditor::clearPicture()
{
    // When adding, the file is the scratch capture; otherwise it is the code's own picture.
    const QString file = picturePath(m_adding ? m_captured : g_sn->text().trimmed() + QStringLiteral(".jpg"));
    // With no capture yet while adding, no file counts as stored, so only the preview and path are
    // cleared, with no question asked.
    const bool stored = (!m_adding || !m_captured.isEmpty()) && QFile::exists(file);
    if (stored && !Msg::yesNo(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
    Image_Pic->clear();
    tpic->clear();
    if (stored) QFile::remove(file);
    m_captured.clear();
}

void ProductEditor::browsePicture(const QString &path)
{
    // The chosen file is only shown here; savePicture copies it under the code when the product is
    // saved.
    tpic->setText(path);
    Image_Pic->setPixmap(QPixmap(path));
    // A browsed file replaces any scratch capture as the picture, so clearPicture stops treating
    // the capture as stored.
    m_captured.clear();
}

bool ProductEditor::savePicture(const QString &code)
{
    // With no browsed path there is nothing to copy, and the save goes on.
    if (tpic->text().trimmed().isEmpty()) return true;
    const QString refusal = savePic(tpic->text().trimmed(), code + QStringLiteral(".jpg"));
    if (refusal.isEmpty()) return true;
    Msg::info(refusal);
    return false;
}

ProductPrices ProductEditor::prices() const
{
    // The order of the boxes must match ProductPrices and setPrices, since the same index pairs a
    // box with m_shownPrices and m_storedPrices.
    const QLineEdit *e[] = {g_jj, g_sj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_lsj};
    double v[8];
    // A box left as it was shown gives the stored value, not its rounded display
    // (a price imported or computed with more decimals, or one the operator may not see).
    for (int i = 0; i < 8; ++i) v[i] = e[i]->text() == m_shownPrices[i] ? m_storedPrices[i] : num(e[i]);
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

void ProductEditor::setPrices(const ProductPrices &p)
{
    const double v[] = {p.jj, p.sj, p.sj1, p.sj2, p.sj3, p.sj4, p.sj5, p.lsj};
    QLineEdit *e[] = {g_jj, g_sj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_lsj};
    for (int i = 0; i < 8; ++i) {
        // Each box shows the price rounded to m_decimals, and both that text and the exact value
        // are kept for prices(). For example, 1.2345 with 2 decimals shows "1.23", and an
        // untouched box still reads 1.2345.
        e[i]->setText(QString::number(roundN(v[i], m_decimals), 'f', m_decimals));
        m_shownPrices[i] = e[i]->text();
        m_storedPrices[i] = v[i];
    }
}

ProductEntry ProductEditor::entry() const
{
    ProductEntry e;
    e.gcSn = m_gcSn;
    e.gcCid = m_gcCid;
    e.className = gc_name->text();
    e.code = g_sn->text();
    e.name = g_name->text();
    e.barcode = g_sptm->text();
    // With no combo selection the unit is empty, which productEntryRefusal then tests.
    e.unit = ComDw->currentIndex() >= 0 ? ComDw->currentText() : QString();
    e.spec = gg_name->text();
    e.yjlx = comYjlx->currentText();
    e.colorName = color_name->text();
    e.zczhyxq = g_zczhyxq->date().toString(QStringLiteral("yyyy-MM-dd"));
    e.ggJm = gg_jm->text();
    e.colorJm = color_jm->text();
    e.zdkc = num(g_zdkc);
    e.hjName = comHjxx->currentText();
    e.bzq = g_bzq->text().toInt();
    const ProductPrices p = prices();
    e.jj = p.jj;
    e.sj = p.sj;
    e.sj1 = p.sj1;
    e.sj2 = p.sj2;
    e.sj3 = p.sj3;
    e.sj4 = p.sj4;
    e.sj5 = p.sj5;
    e.lsj = p.lsj;
    e.tclb = comTcbl->currentIndex();
    e.tc = num(tTcbl);
    e.tym = g_tym->text();
    e.zczh1 = g_zczh1->text();
    e.zczh2 = g_zczh2->text();
    e.zczh3 = g_zczh3->text();
    e.zczh5 = g_zczh5->text();
    e.ybbh = g_ybbh->text();
    e.spm = g_spm->text();
    e.sccs = g_sccs->text();
    e.bz = g_bz->text();
    e.cl = chkCl->isChecked();
    e.clxs = num(g_clxs);
    e.zp = chkZp->isChecked();
    // The redemption tick and its points count only for a gift; otherwise they read false and 0.
    e.sy = e.zp && chkSy->isChecked();
    e.zpjf = e.zp ? g_zpjf->text().toLongLong() : 0;
    e.gdcbj = chkGdcbj->isChecked();
    return e;
}

bool ProductEditor::entryAccepted(qlonglong exceptId)
{
    const ProductEntry e = entry();
    const QString refusal = productEntryRefusal(e, exceptId);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return false;
    }
    // Hard refusals come first. A duplicate main barcode, and a duplicate name when the alert box
    // is ticked, only ask, and a "no" stops the save.
    if (mainBarcodeTaken(e.barcode, exceptId) && !Msg::yesNo(kBarcodeQuestion)) return false;
    if (chkAlert->isChecked() && productNameTaken(e.name, exceptId) &&
        !Msg::yesNo(exceptId < 0 ? kNameQuestionAdd : kNameQuestionModi))
        return false;
    return true;
}

AuxUnitDlgArg ProductEditor::auxArg(bool modify) const
{
    AuxUnitDlgArg a;
    a.mode = dwMode(modify);
    a.gSn = productCode();
    a.baseUnit = ComDw->currentIndex() >= 0 ? ComDw->currentText() : QString();
    a.mainBarcode = g_sptm->text();
    a.prices = prices();
    // The dataset's current row id is passed when modifying, and -1 when adding or when no row is
    // current.
    a.rowId = modify && qGoodsDw().currentRow() >= 0 ? qGoodsDw().idAt(qGoodsDw().currentRow()) : -1;
    return a;
}

BarcodeDlgArg ProductEditor::barcodeArg(bool modify) const
{
    BarcodeDlgArg a;
    a.mode = dwMode(modify);
    a.gSn = productCode();
    a.mainBarcode = g_sptm->text();
    a.rowId = modify && qGoodsTmp().currentRow() >= 0 ? qGoodsTmp().idAt(qGoodsTmp().currentRow()) : -1;
    return a;
}

void ProductEditor::openDwDialog(bool modify)
{
    // Modifying with no current row does nothing.
    if (modify && qGoodsDw().currentRow() < 0) return;
    TF_Spxxgl_Dw dlg(auxArg(modify), this);
    dlg.showModal();
}

void ProductEditor::openTmDialog(bool modify)
{
    if (modify && qGoodsTmp().currentRow() < 0) return;
    TF_Spxxgl_Tm dlg(barcodeArg(modify), this);
    dlg.showModal();
}

void ProductEditor::deleteDw()
{
    Dataset &q = qGoodsDw();
    if (q.currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该辅助单位吗！"))) return;
    // The packing fields follow the units left, in the same transaction.
    Transaction tx(db());
    q.deleteCurrent();
    // Only a saved product has fields to refresh; the scratch rows of a product being added do
    // not.
    if (!m_adding) updateGoodsDw2(productCode());
    tx.commit();
}

void ProductEditor::deleteTm()
{
    Dataset &q = qGoodsTmp();
    if (q.currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该条码吗！"))) return;
    // Barcodes affect no product fields, so this delete needs no transaction.
    q.deleteCurrent();
}
