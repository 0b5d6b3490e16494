#pragma once

// The whole event system: the class with its registration, tables and frame queues
// (EventSystemClass.h), system dispatch, publishing and invoking, with the handler and system
// bases they call. Code that makes only one kind of call includes that part's header instead.

#include "core/reflection/TypeMap.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/AInvokeAsyncHandler.h"
#include "runtime/events/AInvokeHandler.h"
#include "runtime/events/EventInvoke.h"
#include "runtime/events/EventPublish.h"
#include "runtime/events/EventSystemClass.h"
#include "runtime/events/EventTables.h"
#include "runtime/events/IEvent.h"
#include "runtime/events/IInvoke.h"
#include "runtime/events/ISystemType.h"
#include "runtime/events/InstanceQueueIndex.h"
#include "runtime/events/SystemDispatch.h"
#include "runtime/events/systems/IAddComponentSystem.h"
#include "runtime/events/systems/IAwakeAsyncSystem.h"
#include "runtime/events/systems/IAwakeSystem.h"
#include "runtime/events/systems/IDeserializeSystem.h"
#include "runtime/events/systems/IDestroySystem.h"
#include "runtime/events/systems/IGetComponentSystem.h"
#include "runtime/events/systems/ILateUpdateSystem.h"
#include "runtime/events/systems/ILoadSystem.h"
#include "runtime/events/systems/IUpdateSystem.h"
