/*
 * Runs a body on a `std::jthread` and turns whatever escapes it into a raise of the shared
 * unhandled event, on that same thread.
 */
#include "host/engine/EngineThread.h"

#include <cstdio>
#include <utility>

namespace Vyr::Engine
{

EngineThread::EngineThread(std::shared_ptr<const UnhandledEvent> unhandled, Body body)
    : thread(
          [unhandled = std::move(unhandled), body = std::move(body)](std::stop_token stop)
          {
              try
              {
                  body(std::move(stop));
              }
              catch (...)
              {
                  // The handlers run inside a catch block, so an exception of theirs would
                  // otherwise leave the thread function and terminate the process.
                  try
                  {
                      unhandled->Raise(std::current_exception());
                  }
                  catch (...)
                  {
                      std::fputs("an unhandled-exception handler threw on an engine thread\n", stderr);
                  }
              }
          })
{
}

void EngineThread::Join()
{
    // Joining a default-made or already joined thread would throw, so a repeated call does
    // nothing.
    if (thread.joinable())
    {
        thread.join();
    }
}

}  // namespace Vyr::Engine
