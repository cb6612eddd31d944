// The start routine as an explicit step routine, and its runner on the host object.
#include "sdk/core/Core/ZorvinMain.h"

#include <vector>

#include "sdk/core/Core/IZInit.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Sequences/Sequence.h"
#include "sdk/core/Utils/ZGenerics.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {
namespace {
// Advances the sequence at once and then once per frame until it is done.
eng::Routine RunSequence(std::shared_ptr<Sequence> sequence) {
  while (sequence->MoveNext()) co_await eng::NextFrame{};
}

// The start routine's states: each advance does one step of the list in the start-up order.
class StartRoutine : public IStepRoutine {
 public:
  // Works as a state machine: a case that moves on sets the next phase, then either loops or
  // returns. With two initialisers it takes three calls: the first two return true with a routine
  // in Current, the third logs the last completion, passes through End and returns false. With
  // none, the first call goes straight to End.
  bool MoveNext() override {
    for (;;) {
      switch (_phase) {
        case Phase::Begin: {
          ZorvinMain::InitState = ExecState::Processing;
          CoreLogger::Instance().Info("Sdk Initialize Started");
          _inits = ZGenerics::GetInstances<IZInit>();
          _phase = Phase::NextInit;
          continue;
        }
        case Phase::NextInit: {
          if (_index >= _inits.size()) {
            _phase = Phase::End;
            continue;
          }
          const auto& init = _inits[_index];
          _name = ZGenerics::TypeName(std::type_index(typeid(*init)));
          CoreLogger::Instance().Info(_name + " initializing");
          _phase = Phase::AfterInit;
          // AfterInit logs completion without checking, so it relies on the caller finishing this
          // routine before it advances again.
          _current = StepValue(init->Init());
          return true;
        }
        case Phase::AfterInit: {
          CoreLogger::Instance().Info(_name + " init complete");
          ++_index;
          _phase = Phase::NextInit;
          continue;
        }
        case Phase::End: {
          CoreLogger::Instance().Info("Initialize complete");
          // Set before the event is raised, so handlers already see InitComplete() return true.
          ZorvinMain::InitState = ExecState::Succeed;
          if (ZorvinMain::OnInitComplete.count() > 0) ZorvinMain::OnInitComplete.Invoke(nullptr, EventArgs::Empty);
          _phase = Phase::Finished;
          // Drops the last initialiser's routine, so Current no longer hands it out.
          _current = {};
          return false;
        }
        case Phase::Finished:
          return false;
      }
    }
  }
  StepValue Current() const override { return _current; }

 private:
  enum class Phase { Begin, NextInit, AfterInit, End, Finished };
  Phase _phase = Phase::Begin;
  std::vector<std::shared_ptr<IZInit>> _inits;
  std::size_t _index = 0;
  // Kept as a field because the completion message is logged in a later call than the one that
  // looked the name up.
  std::string _name;
  StepValue _current;
};
}  // namespace

void ZorvinMain::Init() {
  // A retry after a failure builds a new StartRoutine, which begins again at the first
  // initialiser, including those that had completed.
  if (!ExecStates::CanStart(InitState)) return;
  auto sequence = std::make_shared<SequenceWrap>(InitIEnumerator(), &ZorvinMain::OnInitFailed);
  ZGameObj::Instance()->StartCoroutine(RunSequence(sequence));
}

std::shared_ptr<IStepRoutine> ZorvinMain::InitIEnumerator() { return std::make_shared<StartRoutine>(); }

void ZorvinMain::OnInitFailed(std::exception_ptr error) {
  CoreLogger::Instance().Error(error);
  // Failed satisfies CanStart, so a later Init() is accepted again.
  InitState = ExecState::Failed;
}

}  // namespace Zorvin
