// GlProgramTest.cpp -- a program is built asking the driver for the link's status alone, and still says which
// stage failed, with the driver's message, when one does not compile. Needs a GL context: a hidden window
// under a virtual display (xvfb-run).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "render/GlProgram.h"
#include "render/window/WindowTestSupport.h"

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() { colour = vec4(1.0); }
)";
constexpr const char* kBroken = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() { colour = undefinedThing; }
)";

using GlProgramTest = HiddenWindowTest;

}  // namespace

TEST_F(GlProgramTest, BuildsAndSaysWhichStageFailed) {
    LogCapture log;
    GlProgram good;
    EXPECT_TRUE(good.Build("plain", kVertex, kFragment));
    EXPECT_NE(good.id(), 0u);
    EXPECT_TRUE(log.Lines().empty());

    struct Case {
        const char* vertex;
        const char* fragment;
        const char* said;
    };
    for (const Case& c : {Case{kVertex, kBroken, "the broken fragment shader does not compile: "},
                          Case{kBroken, kFragment, "the broken vertex shader does not compile: "}}) {
        LogCapture failed;
        GlProgram program;
        EXPECT_FALSE(program.Build("broken", c.vertex, c.fragment));
        EXPECT_EQ(program.id(), 0u);
        ASSERT_EQ(failed.Lines().size(), 1u);
        const std::string& line = failed.Lines().front();
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        EXPECT_GT(line.size(), std::string("render: ").size() + std::string(c.said).size())
            << "the driver's message follows: " << line;
    }
}

// Started and finished apart (other GL work between them, as the page rasterises its fonts there), a
// program answers as Build does: the fault is said by Finish, once, and a second Finish answers the same.
TEST_F(GlProgramTest, StartedProgramsAnswerAtFinish) {
    LogCapture log;
    GlProgram good, broken, never;
    good.Start("plain", kVertex, kFragment);
    broken.Start("broken", kVertex, kBroken);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glDeleteTextures(1, &texture);
    EXPECT_TRUE(log.Lines().empty()) << "nothing is said before Finish";

    EXPECT_TRUE(good.Finish());
    EXPECT_NE(good.id(), 0u);
    EXPECT_FALSE(broken.Finish());
    EXPECT_EQ(broken.id(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines().front().find("the broken fragment shader does not compile: "), std::string::npos)
        << log.Lines().front();

    EXPECT_TRUE(good.Finish());
    EXPECT_FALSE(broken.Finish());
    EXPECT_EQ(log.Lines().size(), 1u) << "a fault is said once";
    EXPECT_FALSE(never.Finish()) << "nothing was started";
}
