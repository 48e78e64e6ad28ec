// The product imports' "软件提供的Excel模板" reads as a link: drawn in the
// link colour, not as plain black text.
#include "masterdata/tf_spxxgl_import.h"
#include "masterdata/tf_spxxgl_importdj.h"
#include "masterdata/tf_spxxgl_importfzdw.h"
#include "masterdata/tf_spxxgl_importkw.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QPushButton>

namespace {
class ImportLinkTest : public AdminDbTest {};

// Pixels of the widget's image in the link colour's hue (blue over red and green).
int linkColoured(QWidget *w)
{
    const QImage img = w->grab().toImage();
    const QColor link = w->palette().color(QPalette::Link);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.hue() - link.hue()) < 20 && c.saturation() > 100) ++n;
        }
    return n;
}
} // namespace

TEST_F(ImportLinkTest, TheTemplateLinkIsDrawnAsALink)
{
    TF_Spxxgl_Import products;
    TF_Spxxgl_ImportKw locations;
    TF_Spxxgl_ImportDj prices;
    TF_Spxxgl_ImportFzdw units;
    for (QWidget *form : std::initializer_list<QWidget *>{&products, &locations, &prices, &units}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->show();
        auto *link = ui::find<QPushButton>(form, "btnTemplate");
        EXPECT_EQ(link->text(), "软件提供的Excel模板");
        EXPECT_GT(linkColoured(link), 20);
        EXPECT_TRUE(link->font().underline());
        form->hide();
    }
}
