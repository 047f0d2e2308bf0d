// A test fixture with the editor test display, the recording device, the drawing manager and the face sheet.
#pragma once
#include <gtest/gtest.h>
#include "editor/sed/sed.h"
#include "tests/editor/facesheet.h"
#include "tests/editor/paintdev.h"

struct FaceFixture : ::testing::Test {
    sedfix::Env* env = nullptr;
    Sed* s = nullptr;
    void SetUp() override
    {
        env = new sedfix::Env;
        paintdev::install(false);
        facesheet::use_drawmgr();
        ASSERT_TRUE(facesheet::install());
    }
    void TearDown() override
    {
        delete s;
        s = nullptr;
        facesheet::uninstall();
        delete env;
    }
};
