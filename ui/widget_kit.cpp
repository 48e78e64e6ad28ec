/*
 * Provides small factories that give each new control its object name, two event filters that keep
 * a combo's width and a label's visibility in step with a control, amount formatting, and grid
 * export to workbook files. Each filter object is a child of the widget it watches, so it is
 * removed with that widget. exportGridAs only asks for the path. exportGridTo settles the
 * extension and shows a workbook write error as a message rather than letting it propagate.
 */
#include "ui/widget_kit.h"
#include "base/numbers.h"
#include "base/workbook/workbook.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/date_box.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <cmath>

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

KeyedCombo *keyedCombo(QWidget *parent, const char *name)
{
    auto *c = new KeyedCombo(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

namespace {
// Keeps a drop-down's minimum width at what its field needs for a text, in
// the font and style it has now and after every change of them (the form's
// font size is set only when it is polished).
class KeepsWhole : public QObject {
public:
    // fit runs at once so that the width already holds before any font or style event arrives.
    KeepsWhole(QComboBox *combo, const QString &text) : QObject(combo), m_combo(combo), m_text(text) { fit(); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Returning false lets the combo still handle the font or style change itself.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) fit();
        return false;
    }

private:
    void fit()
    {
        QStyleOptionComboBox opt;
        opt.initFrom(m_combo);
        opt.editable = m_combo->isEditable();
        opt.frame = m_combo->hasFrame();
        // The text's width and the line height form the content size, and sizeFromContents adds
        // the current style's frame, arrow and margins to get the minimum width.
        const QSize content(m_combo->fontMetrics().horizontalAdvance(m_text), m_combo->fontMetrics().height());
        m_combo->setMinimumWidth(m_combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, m_combo).width());
    }
    QComboBox *m_combo;
    QString m_text;
};
} // namespace

void keepsWhole(QComboBox *combo, const QString &text) { combo->installEventFilter(new KeepsWhole(combo, text)); }

QLabel *labelNamed(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

namespace {
// Follows the control's own show and hide (not its window's).
class ShowsWith : public QObject {
public:
    ShowsWith(QWidget *text, QWidget *control) : QObject(control), m_text(text) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Because m_text is a QPointer, events arriving after the text widget was deleted are
        // ignored.
        if (m_text && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
            m_text->setVisible(e->type() == QEvent::ShowToParent);
        return false;
    }

private:
    QPointer<QWidget> m_text;
};
} // namespace

void showsWith(QWidget *text, QWidget *control)
{
    // A control that was explicitly hidden before this call will send no later HideToParent, so
    // its text is hidden now. A control that has simply not been shown yet is left alone.
    if (control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide)) text->hide();
    control->installEventFilter(new ShowsWith(text, control));
}

QDateEdit *dateEdit(QWidget *parent, const char *name, const QDate &date)
{
    auto *d = new DateBox(parent);
    d->setObjectName(QString::fromLatin1(name));
    // An invalid date leaves the DateBox at whatever date it starts with.
    if (date.isValid()) d->setDate(date);
    return d;
}

QString amountText(double v)
{
    if (!std::isfinite(v)) return nonFiniteText(v);
    // The value is first rounded with roundN and then printed with exactly csXsws decimals. For
    // example, with csXsws 2, 12.5 becomes "12.50".
    return QString::number(roundN(v, csXsws), 'f', csXsws);
}

void exportGridAs(DataGrid *grid, bool xlsOnly, const QString &caption)
{
    const QString path =
        Modal::askSaveFile(caption.isEmpty() ? QStringLiteral("导出") : caption, QString(),
                           xlsOnly ? QStringLiteral("Excel 97-2003 (*.xls)") : QStringLiteral("Excel (*.xlsx);;Excel 97-2003 (*.xls)"));
    // An empty path means the question was cancelled, and nothing is written.
    if (!path.isEmpty()) exportGridTo(grid, path, xlsOnly);
}

void exportGridTo(DataGrid *grid, const QString &given, bool xlsOnly)
{
    QString path = given;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Traces: with xlsOnly, "a.xlsx" becomes "a.xls"; without it, "a.txt" becomes "a.txt.xlsx";
    // "a.xls" stays unchanged in both modes.
    if (xlsOnly && suffix == QLatin1String("xlsx"))
        path.chop(1); // the one format offered, under the name given: x.xlsx becomes x.xls
    else if (suffix != QLatin1String("xls") && (xlsOnly || suffix != QLatin1String("xlsx")))
        path += xlsOnly ? QStringLiteral(".xls") : QStringLiteral(".xlsx");
    try {
        grid->exportTo(path);
    } catch (const Workbook::Error &e) {
        // Only Workbook::Error is caught and shown; other exceptions still propagate to the
        // caller.
        Msg::info(e.message());
    }
}
