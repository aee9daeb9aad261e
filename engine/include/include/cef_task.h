// Tasks on the engine's threads. Only the UI thread exists as a named thread
// of this engine; posting to any other id runs the task on the UI thread.
#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_

#include "include/cef_base.h"

typedef cef_thread_id_t CefThreadId;

class CefTask : public virtual CefBase {
 public:
  virtual void Execute() = 0;
};

bool CefCurrentlyOn(CefThreadId threadId);
// False when the engine is not running; the task is then dropped.
bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task);
bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms);

#endif  // CEF_INCLUDE_CEF_TASK_H_
