// Host calls with injected faults and DOS critical-error handling.
#include "platform/detail/dos_state.h"
#include <cerrno>
#include <mutex>

namespace {

std::vector<DosFault> faults;
int stop_countdown = 0; // calls that change a disk until the stop, 0 for none
bool stop_half_done = false;
bool stop_came = false;
// The injected faults and the stop are looked at by every host call, from
// whichever thread makes it.
std::mutex fault_lock;
// Per thread: each worker's reading counts its own.
thread_local uint32_t hardware_failures = 0;

bool fault_matches(const DosFault& fault, DosOp op, const std::string& host_path)
{
    return (fault.op == DosOp::ANY || fault.op == op) &&
           host_path.find(fault.path_contains) != std::string::npos;
}

// The fault that hits this call, if any; matching faults still skipping let
// it through and count it.
bool take_fault(DosOp op, const std::string& host_path, DosFault* hit)
{
    std::lock_guard<std::mutex> lock(fault_lock);
    for (size_t i = 0; i < faults.size(); i++) {
        DosFault& fault = faults[i];
        if (!fault_matches(fault, op, host_path)) {
            continue;
        }
        if (fault.skip > 0) {
            fault.skip--;
            continue;
        }
        *hit = fault;
        if (fault.count > 0 && --fault.count == 0) {
            faults.erase(faults.begin() + long(i));
        }
        return true;
    }
    return false;
}

// Errors a PC would see as a failing drive rather than a refused request.
bool is_hardware_error(int error)
{
    switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EROFS:
    case ESTALE:
    case ETIMEDOUT:
        return true;
    default:
        return false;
    }
}

// INT 24h: asks the installed handler what to do.
int critical_error_action()
{
    InterruptHandler handler = dos_get_vector(0x24);
    return handler ? handler() : CRIT_FAIL;
}

} // namespace

uint32_t dos_hardware_failures()
{
    return hardware_failures;
}

void dos_inject_fault(const DosFault& fault)
{
    std::lock_guard<std::mutex> lock(fault_lock);
    if (fault.count != 0) {
        faults.push_back(fault);
    }
}

void dos_clear_faults()
{
    std::lock_guard<std::mutex> lock(fault_lock);
    faults.clear();
}

int dos_faults_left()
{
    std::lock_guard<std::mutex> lock(fault_lock);
    return int(faults.size());
}

void dos_stop_at_write(int n, bool half_done)
{
    stop_countdown = n;
    stop_half_done = half_done;
    stop_came = false;
}

bool dos_stopped()
{
    return stop_came;
}

void stop_now()
{
    stop_countdown = 0;
    stop_came = true;
    throw DosStopped{};
}

bool stop_point(bool is_write)
{
    if (stop_countdown == 0 || --stop_countdown > 0) {
        return false;
    }
    if (is_write && stop_half_done) {
        return true;
    }
    stop_now();
}

HostOutcome host_call(DosOp op, const std::string& host_path, const std::function<long()>& call,
                      long* value, int* error, bool may_ask)
{
    for (;;) {
        DosFault fault;
        long result;
        *value = 0;
        if (take_fault(op, host_path, &fault)) {
            errno = fault.host_errno;
            result = -1;
            if (op == DosOp::WRITE && is_no_room(fault.host_errno)) {
                *value = fault.partial_bytes;
            }
        } else {
            errno = 0;
            result = call();
        }
        if (result >= 0) {
            *value = result;
            return HostOutcome::DONE;
        }
        *error = errno;
        if (!is_hardware_error(*error)) {
            return HostOutcome::ERROR;
        }
        int action = may_ask ? critical_error_action() : CRIT_FAIL;
        if (action == CRIT_IGNORE) {
            return HostOutcome::IGNORED;
        }
        if (action != CRIT_RETRY) {
            ++hardware_failures;
            return HostOutcome::FAILED;
        }
    }
}

bool is_no_room(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

int dos_error_of(int error, int missing)
{
    switch (error) {
    case ENOENT:
        return missing;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOSERR_TOO_MANY_FILES;
    case EBADF:
        return DOSERR_INVALID_HANDLE;
    case EEXIST:
        return DOSERR_FILE_EXISTS;
    case EINVAL:
        return DOSERR_INVALID_FUNCTION;
    default: // EACCES, EPERM, EISDIR, ENOSPC, EBUSY and the rest
        return DOSERR_ACCESS_DENIED;
    }
}
