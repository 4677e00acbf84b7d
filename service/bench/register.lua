-- wrk script: every request registers a new, unique player; done() counts the acknowledged ones.
local threads = {}
local nextId = 0

function setup(thread)
  thread:set("id", nextId)
  nextId = nextId + 1
  table.insert(threads, thread)
end

function init(args)
  tag = args[1] or "r"
  counter = 0
  acks = 0
  others = 0
end

function request()
  counter = counter + 1
  local body = "name=w" .. tag .. "t" .. id .. "n" .. counter ..
    "&country=IT&password=password&uniqueid=u&email=e&avatar=1&coins=0&platform=1"
  return wrk.format("POST", "/_newapps/ForgeonNew/playersData.php",
    { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end

function response(status, headers, body)
  if status == 200 and string.find(body, "***OK***", 1, true) then acks = acks + 1 else others = others + 1 end
end

function done(summary, latency, requests)
  local a, o = 0, 0
  for _, t in ipairs(threads) do
    a = a + t:get("acks")
    o = o + t:get("others")
  end
  io.write(string.format("ACKS %d OTHERS %d\n", a, o))
end
