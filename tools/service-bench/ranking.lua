-- GET /api/ranking for one of the ranked installations.
local counter = 0

function request()
  counter = counter + 1
  return wrk.format("GET", string.format("/api/ranking?id=00000000-0000-4000-8000-%012d",
    counter % 1000))
end

done = function(summary, latency, requests)
  io.write(string.format("requests/s %.0f  p50 %.2f ms  p99 %.2f ms  non-2xx %d  errors %d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, summary.errors.status,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout))
end
