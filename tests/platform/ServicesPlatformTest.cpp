// ServicesPlatformTest.cpp -- asynchronous initialisation with an environment: success or an exception,
// always on a later drain.
#include "platform/services.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

TEST(ServicesPlatform, InitialisationCompletesOrFailsOnTheNextDrain) {
    struct Case {
        const char* label;
        // Runs between construction and Initialise, because the outcome has to be chosen before
        // the request is made.
        std::function<void(ServicesPlatform&)> control;
        const char* environment;
        ServicesState state;
        std::string heard;
    };
    const Case cases[] = {
        {"succeeds", [](ServicesPlatform&) {}, "production", ServicesState::Initialised, "completed"},
        {"fails", [](ServicesPlatform& s) { s.SetInitialiseFails("network unreachable"); }, "production",
         ServicesState::Failed,
         "failed: services platform: initialisation in environment \"production\" failed: network "
         "unreachable"},
        {"succeeds again",
         [](ServicesPlatform& s) {
             // The later setting has to win: if the first one survived, this case would hear a
             // failure naming "x" instead of "completed".
             s.SetInitialiseFails("x");
             s.SetInitialiseSucceeds();
         },
         "staging", ServicesState::Initialised, "completed"},
        {"no environment", [](ServicesPlatform&) {}, "", ServicesState::Failed,
         "failed: services platform: initialisation in environment \"\" failed: no environment name was "
         "given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MainThreadQueue queue;
        CallRecorder recorder;
        ServicesPlatform services(queue, recorder);
        c.control(services);
        std::string heard;
        services.Initialise(
            {c.environment}, [&] { heard = "completed"; },
            [&](const std::exception& e) { heard = std::string("failed: ") + e.what(); });
        // Before the drain neither handler may have run, even for the empty environment, whose
        // failure could be known at once. A handler called inside Initialise would fill `heard`
        // too early.
        EXPECT_EQ(services.State(), ServicesState::Initialising);
        EXPECT_TRUE(heard.empty());
        queue.Drain();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(services.State(), c.state);
        EXPECT_EQ(services.Environment(), c.environment);
        // The request is recorded with the environment as given, in the failing cases too, and the
        // empty name is kept as an empty parameter.
        EXPECT_EQ(recorder.Find("services", "initialise")[0].params["environment"], c.environment);
    }
}

TEST(ServicesPlatform, FailureHandlerReceivesTheInitialisationErrorType) {
    MainThreadQueue queue;
    CallRecorder recorder;
    ServicesPlatform services(queue, recorder);
    services.SetInitialiseFails("timeout");
    // Starts false, so a failure handler that never runs fails the test just as a wrong exception
    // type does.
    bool typed = false;
    services.Initialise({"production"}, nullptr, [&](const std::exception& e) {
        // The pointer form of the cast gives nullptr for another type instead of throwing. Taking
        // the exception by reference keeps its dynamic type, which a copy into std::exception
        // would lose.
        typed = dynamic_cast<const ServicesInitialisationError*>(&e) != nullptr;
    });
    queue.Drain();
    EXPECT_TRUE(typed);
}
