#pragma once
// Restores the process time zone after a test that changes it.
#include "platform/base/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace sd::test {

class TzTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_) savedTz_ = tz;
    }
    void TearDown() override {
        if (hadTz_) {
            setTimeZone(savedTz_);
        } else {
            setTimeZone("");
        }
    }
    void zone(const char* name) { ASSERT_TRUE(setTimeZone(name)) << name; }

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

}  // namespace sd::test
