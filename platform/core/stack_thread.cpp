#include "stack_thread.hpp"

#include <pthread.h>

namespace verdalin::platform {
namespace {

void* runWork(void* argument) {
  (*static_cast<std::function<void()>*>(argument))();
  return nullptr;
}

}  // namespace

std::expected<void, std::string> runOnThreadWithStack(std::size_t stackBytes, std::function<void()> work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, runWork, &work);
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::unexpected("unable to create thread");
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace verdalin::platform
