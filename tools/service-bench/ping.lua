-- POST /api/ping with a different installation on every request, so that the service writes a
-- real row each time (and per-installation limits never apply).
local counter = 0
local thread_id = 0

function setup(thread)
  thread:set("thread_id", thread_id)
  thread_id = thread_id + 1
end

function init(args)
  counter = thread_id * 10000000
end

function request()
  counter = counter + 1
  local body = string.format(
    '{"installId":"00000000-0000-4000-8000-%012d","callsign":null,"version":"0.7.1","os":"linux"}',
    counter % 100000)
  return wrk.format("POST", "/api/ping", {["Content-Type"] = "application/json"}, body)
end

done = function(summary, latency, requests)
  io.write(string.format("requests/s %.0f  p50 %.2f ms  p99 %.2f ms  non-2xx %d  errors %d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, summary.errors.status,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout))
end
