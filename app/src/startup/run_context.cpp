/*
 * Runs the application-description builder on a dedicated pthread with the requested stack size
 * and blocks until it has finished. The builder's own exceptions are caught on that thread and
 * written to standard error. They leave the result empty, which the caller turns into an error
 * string.
 */
#include <pthread.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <optional>

#include "run_context.hpp"
#include "tembra/manifest/app_context.hpp"

namespace tembra::app {

namespace {

// Lives on the caller's stack. The builder writes it and the caller reads it only after the join,
// so no lock is needed.
struct Job {
    const std::function<shell::AppDescription()>* build;
    std::optional<shell::AppDescription> result;
};

void* build_on_thread(void* data) {
    auto* job = static_cast<Job*>(data);
    try {
        // If the builder throws, result stays nullopt, and that is what the check after the join
        // relies on.
        job->result = (*job->build)();
    } catch (const std::exception& error) {
        std::cerr << "fatal error while building the application description: " << error.what()
                  << '\n';
    } catch (...) {
        std::cerr << "fatal error while building the application description\n";
    }
    return nullptr;
}

}  // namespace

shell::AppDescription context_thread_body() {
    return manifest::build_app_context();
}

Result<shell::AppDescription, std::string> build_description_on_thread(
    const std::function<shell::AppDescription()>& build, std::size_t stack_size) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, stack_size);
    Job job{&build, std::nullopt};
    pthread_t thread;
    // The thread is created only if the stack size was accepted. pthread_attr_setstacksize fails,
    // for example, when the size is below PTHREAD_STACK_MIN.
    if (error == 0)
        error = pthread_create(&thread, &attributes, build_on_thread, &job);
    // Destroyed on both paths, before any early return.
    pthread_attr_destroy(&attributes);
    if (error != 0)
        return fail(std::string("unable to create thread with 8MiB stack: ") +
                    std::strerror(error));
    pthread_setname_np(thread, "build-context");
    // Joining keeps job, and the build function it points to, alive for as long as the thread uses
    // them.
    pthread_join(thread, nullptr);
    if (!job.result)
        return fail("the generated application description failed during its creation");
    return std::move(*job.result);
}

}  // namespace tembra::app
