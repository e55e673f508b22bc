// The drawing program of an exported map page: draws the scene of the page's JSON block
// on a canvas that can be dragged, zoomed and clicked, without anything from outside.
;(function () {
  'use strict'
  var deg = Math.PI / 180
  function mercY(lat) {
    var clamped = Math.max(-85, Math.min(85, lat))
    return Math.log(Math.tan(Math.PI / 4 + (clamped * deg) / 2)) / deg
  }
  function latOfY(y) {
    return (2 * Math.atan(Math.exp(y * deg)) - Math.PI / 2) / deg
  }
  function el(tag, attrs, parent) {
    var node = document.createElement(tag)
    for (var key in attrs) node[key] = attrs[key]
    if (parent) parent.appendChild(node)
    return node
  }

  function mount(root, data) {
    if (!data || !data.map) return
    var map = data.map
    var s = data.s || {}
    var canvas = el('canvas', { tabIndex: 0 }, root)
    var context = canvas.getContext('2d')
    el('div', { id: 'title', className: 'box', textContent: data.title || '' }, root)
    el('div', { id: 'hint', className: 'box', textContent: s.hint || '' }, root)
    var reset = el('button', { id: 'reset', textContent: s.reset || 'Reset' }, root)
    var detail = el('div', { id: 'detail', className: 'box' }, root)
    var legend = el('div', { id: 'legend', className: 'box' }, root)
    var seen = []
    map.places.forEach(function (place) {
      if (seen.indexOf(place.c) < 0) seen.push(place.c)
    })
    seen.forEach(function (category) {
      var row = el('div', {}, legend)
      el('i', {}, row).style.background = map.colors[category]
      el('span', { textContent: s['cat.' + category] || category }, row)
    })
    if (map.attribution) {
      el('div', { id: 'attr', textContent: map.attribution }, root)
      legend.style.bottom = '34px'
    }
    var shapes = {}
    for (var category in map.shapes) shapes[category] = new Path2D(map.shapes[category])

    var width = 0
    var height = 0
    var view = { lon: 0, y: 0, k: 1 }
    function home() {
      var lons = map.places.map(function (p) { return p.lon })
      var ys = map.places.map(function (p) { return mercY(p.lat) })
      var minLon = Math.min.apply(null, lons)
      var maxLon = Math.max.apply(null, lons)
      var minY = Math.min.apply(null, ys)
      var maxY = Math.max.apply(null, ys)
      var a = Math.max(2, maxLon - minLon)
      var b = Math.max(2, maxY - minY)
      var scale = Math.min(1500, 0.7 * Math.min(width / a, height / b))
      if (!scale || !isFinite(scale)) scale = 4
      view = { lon: (minLon + maxLon) / 2, y: (minY + maxY) / 2, k: Math.max(width / 400, scale) }
      draw()
    }
    function at(lon, lat) {
      return [width / 2 + (lon - view.lon) * view.k, height / 2 - (mercY(lat) - view.y) * view.k]
    }

    var targets = []
    var requested = false
    function draw() {
      if (requested) return
      requested = true
      requestAnimationFrame(paint)
    }
    function paint() {
      requested = false
      var ratio = window.devicePixelRatio || 1
      canvas.width = Math.round(width * ratio)
      canvas.height = Math.round(height * ratio)
      context.setTransform(ratio, 0, 0, ratio, 0, 0)
      context.fillStyle = data.theme.bg
      context.fillRect(0, 0, width, height)
      context.beginPath()
      map.land.forEach(function (polygon) {
        polygon.forEach(function (ring) {
          for (var i = 0; i < ring.length; i += 2) {
            var p = at(ring[i], ring[i + 1])
            if (i === 0) context.moveTo(p[0], p[1])
            else context.lineTo(p[0], p[1])
          }
          context.closePath()
        })
      })
      context.fillStyle = data.theme.panel
      context.fill('evenodd')
      context.strokeStyle = data.theme.line
      context.lineWidth = 0.8
      context.stroke()
      targets = []
      context.lineJoin = 'round'
      context.lineCap = 'round'
      map.lines.forEach(function (line) {
        var flow = line.c < 0
        context.globalAlpha = flow ? 0.6 : 0.9
        context.strokeStyle = flow ? map.flow : map.tracks[line.c % map.tracks.length]
        context.lineWidth = flow ? Math.min(12, 1.2 + 1.6 * Math.log2(line.w)) : 2
        context.beginPath()
        line.p.forEach(function (point, i) {
          var q = at(point[0], point[1])
          if (i === 0) context.moveTo(q[0], q[1])
          else context.lineTo(q[0], q[1])
        })
        context.stroke()
      })
      context.globalAlpha = 1
      map.stops.forEach(function (stop) {
        var q = at(stop.lon, stop.lat)
        context.beginPath()
        context.arc(q[0], q[1], 3.5, 0, 2 * Math.PI)
        context.fillStyle = map.tracks[stop.c % map.tracks.length]
        context.fill()
        context.lineWidth = 1.2
        context.strokeStyle = data.theme.panel
        context.stroke()
        targets.push({ x: q[0], y: q[1], labels: [stop.n + ' ' + stop.y] })
      })
      if (map.lines.length === 0) {
        var size = 6 + Math.min(6, Math.log2(view.k))
        map.places.forEach(function (place) {
          var q = at(place.lon, place.lat)
          context.save()
          context.translate(q[0], q[1])
          context.scale(size, size)
          context.fillStyle = map.colors[place.c]
          context.fill(shapes[place.c])
          context.lineWidth = 0.3
          context.strokeStyle = data.theme.panel
          context.stroke(shapes[place.c])
          context.restore()
          targets.push({ x: q[0], y: q[1], labels: [place.n, place.d] })
        })
      }
    }

    function nearest(x, y, within) {
      var best = null
      var bestDistance = within
      targets.forEach(function (target) {
        var distance = Math.hypot(target.x - x, target.y - y)
        if (distance <= bestDistance) {
          best = target
          bestDistance = distance
        }
      })
      return best
    }
    function showDetail(target) {
      detail.textContent = ''
      if (!target) {
        detail.style.display = 'none'
        return
      }
      target.labels.forEach(function (label) {
        el('div', { textContent: label }, detail)
      })
      var close = el('button', { textContent: s.close || 'Close' }, detail)
      close.onclick = function () {
        detail.style.display = 'none'
      }
      detail.style.display = 'block'
    }

    function zoomBy(factor, x, y) {
      var k = Math.max(0.8, Math.min(8000, view.k * factor))
      var lon = view.lon + (x - width / 2) / view.k
      var my = view.y - (y - height / 2) / view.k
      view.k = k
      view.lon = lon - (x - width / 2) / k
      view.y = my + (y - height / 2) / k
      draw()
    }
    function pan(dx, dy) {
      view.lon -= dx / view.k
      view.y = mercY(latOfY(view.y + dy / view.k))
      draw()
    }

    var pointers = {}
    var gesture = null
    canvas.addEventListener('pointerdown', function (event) {
      canvas.setPointerCapture(event.pointerId)
      pointers[event.pointerId] = { x: event.clientX, y: event.clientY }
      var count = Object.keys(pointers).length
      gesture = { moved: 0, panOnly: event.shiftKey || event.button !== 0 || count > 1, pinch: count === 2 ? pinchDistance() : 0 }
      canvas.classList.add('grabbing')
    })
    function pinchDistance() {
      var ids = Object.keys(pointers)
      return Math.hypot(pointers[ids[0]].x - pointers[ids[1]].x, pointers[ids[0]].y - pointers[ids[1]].y)
    }
    canvas.addEventListener('pointermove', function (event) {
      var last = pointers[event.pointerId]
      if (!last || !gesture) {
        var hover = nearest(event.offsetX, event.offsetY, 10)
        canvas.title = hover ? hover.labels[0] : ''
        return
      }
      var dx = event.clientX - last.x
      var dy = event.clientY - last.y
      pointers[event.pointerId] = { x: event.clientX, y: event.clientY }
      gesture.moved += Math.hypot(dx, dy)
      if (Object.keys(pointers).length === 2) {
        var distance = pinchDistance()
        if (gesture.pinch) zoomBy(distance / gesture.pinch, width / 2, height / 2)
        gesture.pinch = distance
        return
      }
      pan(dx, dy)
    })
    function release(event) {
      delete pointers[event.pointerId]
      canvas.classList.remove('grabbing')
      if (gesture && gesture.moved < 5 && !gesture.panOnly) showDetail(nearest(event.offsetX, event.offsetY, 14))
      if (Object.keys(pointers).length === 0) gesture = null
    }
    canvas.addEventListener('pointerup', release)
    canvas.addEventListener('pointercancel', release)
    canvas.addEventListener('wheel', function (event) {
      event.preventDefault()
      zoomBy(Math.exp(-0.0015 * event.deltaY), event.offsetX, event.offsetY)
    }, { passive: false })
    canvas.addEventListener('contextmenu', function (event) {
      event.preventDefault()
    })
    canvas.addEventListener('keydown', function (event) {
      var keys = { ArrowLeft: [-40, 0], ArrowRight: [40, 0], ArrowUp: [0, -40], ArrowDown: [0, 40] }
      if (keys[event.key]) pan(-keys[event.key][0], -keys[event.key][1])
      else if (event.key === '+' || event.key === '=') { view.k *= 1.25; draw() }
      else if (event.key === '-') { view.k /= 1.25; draw() }
      else if (event.key === 'Home') home()
      else return
      event.preventDefault()
    })
    reset.onclick = home

    function resize() {
      width = root.clientWidth
      height = root.clientHeight
      draw()
    }
    window.addEventListener('resize', resize)
    width = root.clientWidth
    height = root.clientHeight
    home()
  }

  window.VerdalinViewer = { mount: mount }
  var scene = document.getElementById('scene')
  var app = document.getElementById('app')
  if (scene && app) mount(app, JSON.parse(scene.textContent))
})()
