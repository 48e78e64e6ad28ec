// The form side of the routines below the screens: their questions become
// Yes/No boxes, their refusals notices, each with its own caption.
#include "engine/post_docs.h"
#include "ui/msg_box.h"
#include "tests/support/test_support.h"

namespace {

TEST(BoxPrompterTest, QuestionsAreYesNoBoxesAndRefusalsNotices)
{
    ScriptedBoxes boxes;
    Msg::BoxPrompter ask;
    boxes.expect("是否继续？", Msg::Answer::Yes).expect("确认吗？", Msg::Answer::No).expect("不能审核！").expect("不能撤销！");
    EXPECT_TRUE(ask.yesNo("出库将会出现负库存，是否继续？", kQuestionCaption));
    EXPECT_FALSE(ask.yesNo("确认吗？", QStringLiteral("另一个标题")));
    Msg::refused(PostingRefused(QStringLiteral("单据XS1不存在，不能审核！")));
    Msg::refused(Refusal(QStringLiteral("不能撤销！"), QStringLiteral("警告")));
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[0].kind, Msg::Kind::YesNo);
    EXPECT_EQ(boxes.shown()[0].caption, "信息提醒");
    EXPECT_EQ(boxes.shown()[1].caption, "另一个标题");
    EXPECT_EQ(boxes.shown()[2].kind, Msg::Kind::Info);
    EXPECT_EQ(boxes.shown()[2].caption, "系统提示");
    EXPECT_EQ(boxes.shown()[2].text, "单据XS1不存在，不能审核！");
    EXPECT_EQ(boxes.shown()[3].caption, "警告");
}

} // namespace
