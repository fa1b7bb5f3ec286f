// Entry point of a random-order test program: run with the trial flag it is
// one trial of a program under test; otherwise it runs its tests, which
// start such trials of itself.
#include "testing/random_order/trial.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (random_order::isTrial(argc, argv))
        return random_order::runTrial(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
