// The query windows' chart pane drawn offscreen: three points as bars and as
// a pie, each point in its own colour, the legend only with the pie.
#include "tests/support/test_support.h"
#include "ui/query_form/query_chart.h"

#include <QImage>

namespace {

ResultSet threePoints()
{
    ResultSet rs;
    rs.columns = {QStringLiteral("gname"), QStringLiteral("zje")};
    rs.rows = {{QStringLiteral("血压计"), 300.0}, {QStringLiteral("体温计"), 100.0}, {QStringLiteral("轮椅"), 200.0}};
    return rs;
}

bool near(const QColor &a, const QColor &b) { return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30; }

TEST(QueryChart, BarsAndPieOfThreePoints)
{
    QueryChart chart;
    chart.resize(600, 400);
    chart.setTitle(QStringLiteral("商品销售排行"));
    chart.setAxisTitle(QStringLiteral("总销售额"));
    chart.setPoints(threePoints(), QStringLiteral("gname"), QStringLiteral("zje"));
    ASSERT_EQ(chart.pointCount(), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) EXPECT_FALSE(near(QueryChart::pointColor(i), QueryChart::pointColor(j)));

    // Bars: each in its colour, the tallest for 300; no legend.
    QImage bars = chart.grab().toImage();
    const QRect plot = chart.plotRect();
    ASSERT_FALSE(plot.isEmpty());
    EXPECT_TRUE(chart.legendRect().isEmpty());
    const double slot = plot.width() / 3.0;
    const int low = plot.bottom() - 30; // every bar reaches this far up
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(bars.pixelColor(int(plot.left() + slot * (i + 0.5)), low), QueryChart::pointColor(i))) << i;
    const int high = plot.top() + plot.height() / 4; // only the first bar reaches this high
    EXPECT_TRUE(near(bars.pixelColor(int(plot.left() + slot * 0.5), high), QueryChart::pointColor(0)));
    EXPECT_TRUE(near(bars.pixelColor(int(plot.left() + slot * 1.5), high), Qt::white));

    const QString shots = qEnvironmentVariable("HALVORA_SHOTS");
    if (!shots.isEmpty()) bars.save(shots + QStringLiteral("/queryChart-bars.png"));
    // Pie: a legend with a box per point in its colour.
    chart.setKind(QueryChart::Kind::Pie);
    QImage pie = chart.grab().toImage();
    const QRect legend = chart.legendRect();
    ASSERT_FALSE(legend.isEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(pie.pixelColor(legend.left() + 10, legend.top() + 10 + i * 18), QueryChart::pointColor(i))) << i;
    if (!shots.isEmpty()) pie.save(shots + QStringLiteral("/queryChart-pie.png"));
    // The largest slice (half of the total) starts at the top, going right.
    const QRect area = chart.plotRect();
    EXPECT_TRUE(near(pie.pixelColor(area.center().x() + 20, area.center().y() - 20), QueryChart::pointColor(0)));

    // No rows: only the title.
    chart.clear();
    EXPECT_TRUE(chart.plotRect().isEmpty());
    chart.grab();
}

} // namespace
